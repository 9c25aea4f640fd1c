/** The tone handed to prompts for the default tone setting: a blank setting means "natural". */
export function effectiveDefaultTone(tone: string): string {
  return tone.trim() === '' ? 'natural' : tone;
}
