import { BUILTIN_COMMANDS } from './builtinCommands';
import { deleteCommand, newCustomCommand, undoDeletion } from './commandEdits';
import type { ShortcutBinding } from '../shortcuts/types';
import type { CommandRecord } from './types';

const texts = { name: 'New command', description: 'A custom command for selected text.', prompt: 'Rewrite {{selected_text}}.' };
const mine = (id: string, prompt = 'p'): CommandRecord => ({ ...newCustomCommand([], 0, texts), id, prompt });
const key = (id: string, accelerator: string, commandId?: string): ShortcutBinding =>
  commandId ? { id, accelerator, action: 'command', commandId, enabled: true } : { id, accelerator, action: 'command_palette', enabled: true };

test('a new command is a custom one with the given texts and an id no other command has', () => {
  expect(newCustomCommand([], 1700000000000, texts)).toEqual({
    id: 'custom.1700000000000', ...texts, tone: 'natural', outputMode: 'replace', builtin: false, icon: 'sparkles',
  });
  const clash = [mine('custom.5'), mine('custom.6')];
  expect(newCustomCommand(clash, 5, texts).id).toBe('custom.7');
});

describe('deleting a custom command, and undoing it', () => {
  const long = 'x'.repeat(100_000);
  const before = {
    commands: [...BUILTIN_COMMANDS, mine('custom.1', long), mine('custom.2')],
    hotkeys: [key('hk_palette', 'Ctrl+K'), key('hk_a', 'Ctrl+Alt+A', 'custom.1'), key('hk_b', 'Ctrl+Alt+B', 'custom.2'), key('hk_a2', 'Ctrl+Alt+Z', 'custom.1')],
  };

  test('the command and all its bindings go; undo puts them back where they were', () => {
    const result = deleteCommand(before, 'custom.1')!;
    expect(result.commands.map((c) => c.id)).not.toContain('custom.1');
    expect(result.hotkeys.map((b) => b.id)).toEqual(['hk_palette', 'hk_b']);
    expect(undoDeletion(result, result.deleted)).toEqual(before);
  });

  test('a key taken in the meantime stays with its new binding', () => {
    const result = deleteCommand(before, 'custom.1')!;
    const meanwhile = { ...result, hotkeys: [...result.hotkeys, key('hk_other', 'CmdOrCtrl+Alt+A', 'custom.2')] };
    const undone = undoDeletion(meanwhile, result.deleted);
    expect(undone.commands).toEqual(before.commands);
    expect(undone.hotkeys.map((b) => b.id)).toEqual(['hk_palette', 'hk_b', 'hk_other', 'hk_a2']);
  });

  test('a built-in or an unknown id is not deleted; a second undo changes nothing', () => {
    expect(deleteCommand(before, 'builtin.polish')).toBeNull();
    expect(deleteCommand(before, 'custom.9')).toBeNull();
    const result = deleteCommand(before, 'custom.2')!;
    const once = undoDeletion(result, result.deleted);
    expect(undoDeletion(once, result.deleted)).toEqual(once);
  });
});

test("every command's id has a form the host takes from the command line (native/host/command_id.cpp)", () => {
  const hostForm = /^(builtin\.[a-z][a-z0-9_]*|custom\.[0-9]+)$/;
  const ids = [...BUILTIN_COMMANDS.map((c) => c.id), newCustomCommand([], Date.now(), texts).id];
  for (const id of ids) expect(id).toMatch(hostForm);
  expect(ids.every((id) => id.length <= 64)).toBe(true);
});
