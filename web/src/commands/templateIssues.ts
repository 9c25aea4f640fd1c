// What the Commands page warns about in an instruction: double braces that do not pair up, and
// placeholders that Parlex does not fill (both are sent to the model as written).
import { TEMPLATE_VARIABLE_NAMES } from './template';

export interface TemplateIssues {
  /** A "{{" without its "}}" after it, or a "}}" without its "{{" before it. */
  unbalanced: boolean;
  /** Brace pairs around a name Parlex does not fill, as written, each once. */
  unknown: string[];
}

const VARIABLE_NAMES: ReadonlySet<string> = new Set(TEMPLATE_VARIABLE_NAMES);
// A brace pair and what it holds, with no other braces inside.
const BRACE_PAIR = /\{\{([^{}]*)\}\}/g;

export function templateIssues(template: string): TemplateIssues {
  const unknown = new Set<string>();
  for (const [whole, inside] of template.matchAll(BRACE_PAIR)) {
    if (!VARIABLE_NAMES.has(inside.trim())) unknown.add(whole);
  }
  const rest = template.replace(BRACE_PAIR, '');
  return { unbalanced: rest.includes('{{') || rest.includes('}}'), unknown: [...unknown] };
}
