// What a shortcut binding is called: on the pages, and in the desktop's list of applications' shortcuts.
import { commandDisplayName } from '../commands/builtinTexts';
import type { CommandRecord } from '../commands/types';
import type { ShortcutBinding } from './types';

type Translate = (key: string, values?: Record<string, string>) => string;

/** The row title of the binding's action, or its command's name. */
export function bindingName(binding: ShortcutBinding, commands: readonly CommandRecord[], t: Translate): string {
  if (binding.action === 'dictation_toggle') return t('shortcuts.dictationToggle.title');
  if (binding.action === 'command_palette') return t('shortcuts.commandPalette.title');
  const commandId = binding.action === 'quick_polish' ? 'builtin.polish' : binding.commandId;
  const command = commands.find((candidate) => candidate.id === commandId);
  return command ? commandDisplayName(command, t) : t('commands.untitled');
}
