/** Joins the class names that are set; later ones are appended after earlier ones. */
export function cn(...classes: Array<string | false | null | undefined>): string {
  return classes.filter(Boolean).join(' ');
}
