export type PlaceholderValues = Record<string, string | number>;

/** A tree of groups whose leaves are texts. */
export interface TextTree {
  readonly [name: string]: string | TextTree;
}

const PLACEHOLDER = /\{\{([^{}]*)\}\}/g;

/** The text at a dotted key, or undefined when the key leads nowhere or to a group. */
export function textAt(tree: TextTree, key: string): string | undefined {
  let node: string | TextTree = tree;
  for (const part of key.split('.')) {
    if (typeof node === 'string' || !Object.prototype.hasOwnProperty.call(node, part)) return undefined;
    node = node[part];
  }
  return typeof node === 'string' ? node : undefined;
}

/**
 * Replaces each {{ name }} whose trimmed name is given with its value, in one pass:
 * inserted values are taken as they are and never searched again. Placeholders
 * without a value stay exactly as written.
 */
export function fillPlaceholders(text: string, values?: PlaceholderValues): string {
  if (!values) return text;
  return text.replace(PLACEHOLDER, (whole, rawName: string) => {
    const name = rawName.trim();
    return Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole;
  });
}

/**
 * Looks a key up in the chosen table, falling back to the fallback table; a key
 * found in neither gives the key itself, so a missing text shows up plainly.
 */
export function lookUp(
  table: TextTree,
  fallback: TextTree,
  key: string,
  values?: PlaceholderValues,
): string {
  const text = textAt(table, key) ?? textAt(fallback, key);
  return text === undefined ? key : fillPlaceholders(text, values);
}
