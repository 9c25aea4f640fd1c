// The shortcut hint of a command in the palette: the keys of a binding that exists and is enabled,
// never a combination that would do nothing when pressed.
import type { ShortcutBinding } from '../shortcuts/types';
import type { CommandRecord } from './types';

/**
 * The accelerator that runs the command: its own enabled binding, and for the polish command a
 * quick-polish binding as well; none when no such binding exists.
 */
export function commandShortcut(command: CommandRecord, bindings: readonly ShortcutBinding[]): string | undefined {
  const runsIt = (binding: ShortcutBinding) =>
    (binding.action === 'command' && binding.commandId === command.id) ||
    (binding.action === 'quick_polish' && command.id === 'builtin.polish');
  return bindings.find((binding) => binding.enabled && binding.accelerator !== '' && runsIt(binding))?.accelerator;
}
