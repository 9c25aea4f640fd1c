import { t, UI_LANGUAGES } from '../locales/i18n';
import { builtinTextKey, findBuiltinCommand } from './builtinCommands';
import type { BuiltinTextField, CommandRecord } from './types';

/**
 * Whether the value counts as the built-in's unedited text: its localisation key, or the key's text in
 * any interface language (placeholders unfilled). Always false for an id that is not a built-in.
 */
export function isDefaultText(commandId: string, field: BuiltinTextField, value: string): boolean {
  const definition = findBuiltinCommand(commandId);
  const key = builtinTextKey(commandId, field);
  if (!definition || !key) return false;
  if (value === definition[field]) return true;
  return UI_LANGUAGES.some((language) => t(key, undefined, language) === value);
}

/** The text to show for a command's field: an unedited built-in follows the interface language. */
export function displayTextFor(
  command: CommandRecord,
  field: BuiltinTextField,
  translate: (key: string) => string,
): string {
  const key = builtinTextKey(command.id, field);
  if (command.builtin && key && isDefaultText(command.id, field, command[field])) return translate(key);
  return command[field];
}

/** The name to show for a command: its display name, or "Untitled command" where that is blank. */
export function commandDisplayName(command: CommandRecord, translate: (key: string) => string): string {
  const name = displayTextFor(command, 'name', translate);
  return name.trim() === '' ? translate('commands.untitled') : name;
}

/** The prompt template to fill for a run: an unedited built-in always sends its English prompt. */
export function promptTextFor(command: CommandRecord): string {
  const key = builtinTextKey(command.id, 'prompt');
  if (command.builtin && key && isDefaultText(command.id, 'prompt', command.prompt)) return t(key, undefined, 'en');
  return command.prompt;
}

/** A built-in is edited when its prompt or name is not default, or its output mode or tone changed. */
export function isBuiltinEdited(command: CommandRecord): boolean {
  const definition = findBuiltinCommand(command.id);
  if (!command.builtin || !definition) return false;
  return (
    !isDefaultText(command.id, 'prompt', command.prompt) ||
    !isDefaultText(command.id, 'name', command.name) ||
    command.outputMode !== definition.outputMode ||
    command.tone !== definition.tone
  );
}

/** The changes that reset a built-in to its definition (for `updateCommand`); none for other ids. */
export function builtinResetChanges(commandId: string): Partial<CommandRecord> | undefined {
  const definition = findBuiltinCommand(commandId);
  if (!definition) return undefined;
  const { name, description, prompt, tone, outputMode, icon } = definition;
  return { name, description, prompt, tone, outputMode, icon };
}
