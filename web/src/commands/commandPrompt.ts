import type { CommandRecord } from './types';

const FORMATTING_REQUIREMENTS = `Formatting requirements:
- Unless the command explicitly asks for a different layout, preserve the selected text's paragraph breaks, line breaks, bullets, numbering, Markdown markers, and list-like structure.
- Do not collapse multiple paragraphs into one.
- If an adjacent sentence is accidentally repeated, keep only one copy.
- Return only the final text.`;

const SUPPORT_MESSAGE_STRUCTURE = `Support-message structure:
- Put the greeting on its own line, followed by a blank line.
- Do not join the greeting to the first sentence with a dash, em dash, colon, or semicolon.
- Use short paragraphs for the body.
- Always include a concise closing or reassuring outro on its own final paragraph.`;

const SIGNATURE_HANDLING = `Signature handling:
- The user's own signature will be appended automatically after your output.
- End the email with its final closing paragraph only.
- Do NOT write any valediction, sign-off, or sender-name line (no "Best,", "Cordialement,", "Sincerely,", etc.), and never output a placeholder such as "[Your name]".`;

/** The final prompt of a run: the filled prompt followed by the blocks that apply to the command. */
export function buildCommandPrompt(command: CommandRecord, filledPrompt: string, emailSignature: string): string {
  const blocks = [filledPrompt];
  if (command.outputMode === 'replace' || command.outputMode === 'insert') {
    blocks.push(FORMATTING_REQUIREMENTS);
    if (command.id === 'builtin.support_messaging') blocks.push(SUPPORT_MESSAGE_STRUCTURE);
  }
  if (command.id === 'builtin.email' && emailSignature.trim() !== '') blocks.push(SIGNATURE_HANDLING);
  return blocks.join('\n\n');
}
