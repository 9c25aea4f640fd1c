// Creating and deleting custom commands, and undoing a deletion: a user-written prompt is never lost
// to one click.
import { sameAccelerator } from '../shortcuts/accelerator';
import { removeCommandBindings } from '../shortcuts/bindingEdits';
import type { ShortcutBinding } from '../shortcuts/types';
import type { CommandRecord } from './types';

/**
 * A new custom command with the given texts. Its id is "custom." and the time in milliseconds, a
 * later millisecond where a command already has that id.
 */
export function newCustomCommand(
  commands: readonly CommandRecord[],
  now: number,
  texts: Pick<CommandRecord, 'name' | 'description' | 'prompt'>,
): CommandRecord {
  const taken = new Set(commands.map((command) => command.id));
  let time = now;
  while (taken.has(`custom.${time}`)) time++;
  return { id: `custom.${time}`, ...texts, tone: 'natural', outputMode: 'replace', builtin: false, icon: 'sparkles' };
}

/** What a deletion took away, where it was. */
export interface DeletedCommand {
  command: CommandRecord;
  index: number;
  bindings: { binding: ShortcutBinding; index: number }[];
}

export interface CommandsAndBindings {
  commands: CommandRecord[];
  hotkeys: ShortcutBinding[];
}

const runs = (binding: ShortcutBinding, commandId: string) =>
  binding.action === 'command' && binding.commandId === commandId;

/** Removes a custom command and every binding that runs it; none for a built-in or an unknown id. */
export function deleteCommand(
  { commands, hotkeys }: CommandsAndBindings,
  commandId: string,
): (CommandsAndBindings & { deleted: DeletedCommand }) | null {
  const index = commands.findIndex((command) => command.id === commandId);
  if (index < 0 || commands[index].builtin) return null;
  const bindings = hotkeys.flatMap((binding, at) => (runs(binding, commandId) ? [{ binding, index: at }] : []));
  return {
    commands: commands.filter((_, at) => at !== index),
    hotkeys: removeCommandBindings(hotkeys, commandId),
    deleted: { command: commands[index], index, bindings },
  };
}

/**
 * Puts a deleted command back where it was, with its bindings. A binding whose keys another binding
 * took in the meantime stays away; a command whose id is back already is left as it is.
 */
export function undoDeletion({ commands, hotkeys }: CommandsAndBindings, deleted: DeletedCommand): CommandsAndBindings {
  if (commands.some((command) => command.id === deleted.command.id)) return { commands: [...commands], hotkeys: [...hotkeys] };
  const restoredCommands = [...commands];
  restoredCommands.splice(Math.min(deleted.index, commands.length), 0, deleted.command);
  const restoredHotkeys = [...hotkeys];
  for (const { binding, index } of deleted.bindings) {
    const taken = restoredHotkeys.some((other) => other.enabled && sameAccelerator(other.accelerator, binding.accelerator));
    if (!taken) restoredHotkeys.splice(Math.min(index, restoredHotkeys.length), 0, binding);
  }
  return { commands: restoredCommands, hotkeys: restoredHotkeys };
}
