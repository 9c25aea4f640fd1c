import type { ShortcutBinding } from '../shortcuts/types';
import { findBuiltinCommand } from './builtinCommands';
import { commandShortcut } from './shortcutHints';

const binding = (accelerator: string, action: ShortcutBinding['action'], commandId?: string, enabled = true): ShortcutBinding =>
  ({ id: `hk_${accelerator}`, accelerator, action, commandId, enabled });

test('a hint names only a binding that exists and is enabled; a default hotkey alone shows nothing', () => {
  const email = findBuiltinCommand('builtin.email')!;
  const polish = findBuiltinCommand('builtin.polish')!;
  const grammar = findBuiltinCommand('builtin.fix_grammar')!;
  const bindings = [
    binding('CmdOrCtrl+Shift+G', 'command', 'builtin.fix_grammar', false),
    binding('Alt+G', 'command', 'builtin.fix_grammar'),
    binding('', 'command', 'builtin.summarize'),
    binding('CmdOrCtrl+Alt+P', 'quick_polish'),
  ];

  expect(commandShortcut(email, bindings)).toBeUndefined();
  expect(commandShortcut(grammar, bindings)).toBe('Alt+G');
  expect(commandShortcut(polish, bindings)).toBe('CmdOrCtrl+Alt+P');
  expect(commandShortcut(findBuiltinCommand('builtin.summarize')!, bindings)).toBeUndefined();
});
