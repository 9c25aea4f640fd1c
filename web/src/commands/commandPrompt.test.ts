import { findBuiltinCommand } from './builtinCommands';
import { buildCommandPrompt } from './commandPrompt';
import type { CommandRecord, OutputMode } from './types';

const command = (id: string, outputMode: OutputMode): CommandRecord => ({
  ...(findBuiltinCommand(id) ?? findBuiltinCommand('builtin.polish')!),
  id,
  outputMode,
  builtin: id.startsWith('builtin.'),
});

/** The prompt's blocks, each named by its first line; the filled prompt shows as itself. */
const headings = (prompt: string) => prompt.split('\n\n').map((block) => block.split('\n')[0]);

const FORMAT = 'Formatting requirements:';
const SUPPORT = 'Support-message structure:';
const SIGN = 'Signature handling:';

test.each([
  ['custom.1', 'replace', 'Bob', ['FILLED', FORMAT]],
  ['custom.1', 'insert', '', ['FILLED', FORMAT]],
  ['custom.1', 'copy', 'Bob', ['FILLED']],
  ['builtin.summarize', 'preview', '', ['FILLED']],
  ['builtin.support_messaging', 'replace', 'Bob', ['FILLED', FORMAT, SUPPORT]],
  ['builtin.support_messaging', 'preview', '', ['FILLED']],
  ['builtin.email', 'replace', 'Bob\nACME', ['FILLED', FORMAT, SIGN]],
  ['builtin.email', 'copy', 'Bob', ['FILLED', SIGN]],
  ['builtin.email', 'replace', ' \n\t ', ['FILLED', FORMAT]],
  ['builtin.polish', 'replace', 'Bob', ['FILLED', FORMAT]],
] as const)('%s with %s and signature %j', (id, mode, signature, expected) => {
  expect(headings(buildCommandPrompt(command(id, mode), 'FILLED', signature))).toEqual(expected);
});

test('blocks follow the filled prompt after one blank line, and the quotes of the signature block are plain', () => {
  const prompt = buildCommandPrompt(command('builtin.email', 'replace'), 'Line one\n\n', 'Bob');
  expect(prompt.startsWith(`Line one\n\n\n\n${FORMAT}\n- Unless the command explicitly asks`)).toBe(true);
  expect(prompt.endsWith('- Return only the final text.\n\nSignature handling:\n- The user\'s own signature will be appended automatically after your output.\n- End the email with its final closing paragraph only.\n- Do NOT write any valediction, sign-off, or sender-name line (no "Best,", "Cordialement,", "Sincerely,", etc.), and never output a placeholder such as "[Your name]".')).toBe(true);
});
