export const TEMPLATE_VARIABLE_NAMES = [
  'selected_text',
  'active_app',
  'window_title',
  'user_language',
  'tone',
  'current_date',
] as const;

export type TemplateVariableName = (typeof TEMPLATE_VARIABLE_NAMES)[number];

export type TemplateVariables = Record<TemplateVariableName, string>;

/** Values given by a caller; null or undefined counts as absent. */
export type TemplateValues = Partial<Record<TemplateVariableName, string | null>>;

const VARIABLE_NAMES: ReadonlySet<string> = new Set(TEMPLATE_VARIABLE_NAMES);

/** Today's UTC calendar day as YYYY-MM-DD. */
const todayUtc = () => new Date().toISOString().slice(0, 10);

/** All six variables; a default applies only where the value is absent (an empty string stays empty). */
export function templateVariables(values: TemplateValues = {}): TemplateVariables {
  return {
    selected_text: values.selected_text ?? '',
    active_app: values.active_app ?? 'unknown',
    window_title: values.window_title ?? '',
    user_language: values.user_language ?? 'en-US',
    tone: values.tone ?? 'neutral',
    current_date: values.current_date ?? todayUtc(),
  };
}

/** `{{`, optional white space, a name of a-z and "_", optional white space, `}}`. */
const PLACEHOLDER = /\{\{\s*([a-z_]+)\s*\}\}/g;

/**
 * Fills the placeholders of the six variables in one left-to-right pass; inserted values are not searched
 * again. A placeholder naming anything else stays exactly as written.
 */
export function fillTemplate(template: string, values: TemplateValues): string {
  return template.replace(PLACEHOLDER, (placeholder, name: string) =>
    VARIABLE_NAMES.has(name) ? String(values[name as TemplateVariableName] ?? '') : placeholder,
  );
}
