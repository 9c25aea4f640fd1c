import {
  bindingHolding,
  duplicateAccelerators,
  findCommandBinding,
  removeCommandBindings,
  restoreDefaultBindings,
  setBindingAccelerator,
  setBindingEnabled,
  setCommandShortcut,
} from './bindingEdits';
import { DEFAULT_HOTKEYS, commandBindingId } from './defaultBindings';
import type { ShortcutBinding } from './types';

const dict: ShortcutBinding = { id: 'd', accelerator: 'Ctrl+D', action: 'dictation_toggle', enabled: true };
const pal: ShortcutBinding = { id: 'p', accelerator: 'Ctrl+K', action: 'command_palette', enabled: true };
const cmdA: ShortcutBinding = { id: 'a', accelerator: 'Ctrl+A', action: 'command', commandId: 'custom.1', enabled: true };
const cmdB: ShortcutBinding = { id: 'b', accelerator: 'Ctrl+B', action: 'command', commandId: 'custom.2', enabled: false };

/** Compact view of a list: id=accelerator, "!" marking a disabled binding. */
const view = (list: readonly ShortcutBinding[]) =>
  list.map((b) => `${b.id}=${b.accelerator}${b.enabled ? '' : '!'}`).join(' ');

test('the default list', () => {
  expect(view(DEFAULT_HOTKEYS)).toBe(
    'hk_dictation=CmdOrCtrl+Shift+Space hk_palette=CmdOrCtrl+Shift+K hk_cmd_polish=CmdOrCtrl+Shift+P hk_cmd_grammar=CmdOrCtrl+Shift+G',
  );
  expect(DEFAULT_HOTKEYS.map((b) => b.commandId)).toEqual([undefined, undefined, 'builtin.polish', 'builtin.fix_grammar']);
});

test.each([
  ['builtin.fix_grammar', 'hk_cmd_builtin_fix_grammar'],
  ['custom.1700000000000', 'hk_cmd_custom_1700000000000'],
  ['a..b--c é', 'hk_cmd_a_b_c_'],
])('binding id for command %j is %j', (commandId, id) => {
  expect(commandBindingId(commandId)).toBe(id);
});

describe('set binding accelerator', () => {
  const list = [dict, pal, cmdA, cmdB];
  test.each([
    ['takes a key held by another binding, which is emptied and disabled', 'd', 'Ctrl+K', 'd=Ctrl+K p=! a=Ctrl+A b=Ctrl+B!'],
    ['a disabled binding stays disabled, and still takes the key', 'b', 'Ctrl+A', 'd=Ctrl+D p=Ctrl+K a=! b=Ctrl+A!'],
    ['clearing keeps the record, empty and disabled', 'd', null, 'd=! p=Ctrl+K a=Ctrl+A b=Ctrl+B!'],
    ['an empty string clears too', 'p', '', 'd=Ctrl+D p=! a=Ctrl+A b=Ctrl+B!'],
    ['Fn spellings are normalised', 'd', ' globe ', 'd=Fn p=Ctrl+K a=Ctrl+A b=Ctrl+B!'],
    ['an unknown id changes nothing', 'zz', 'Ctrl+K', 'd=Ctrl+D p=Ctrl+K a=Ctrl+A b=Ctrl+B!'],
    ['the same keys spelled another way are taken too', 'a', 'CmdOrCtrl+k', 'd=Ctrl+D p=! a=CmdOrCtrl+k b=Ctrl+B!'],
  ])('%s', (_, id, accelerator, expected) => {
    expect(view(setBindingAccelerator(list, id, accelerator))).toBe(expected);
  });

  test('another binding on a differently spelled Fn loses it', () => {
    const list2 = [dict, { ...pal, accelerator: 'fn' }];
    expect(view(setBindingAccelerator(list2, 'd', 'Fn'))).toBe('d=Fn p=!');
  });

  test('the input list is not modified and untouched records are kept', () => {
    const before = view(list);
    const result = setBindingAccelerator(list, 'd', 'Ctrl+K');
    expect(view(list)).toBe(before);
    expect(result[2]).toBe(cmdA);
  });

  test('re-enabling a cleared binding leaves it without key', () => {
    const cleared = setBindingAccelerator(list, 'd', null);
    expect(setBindingEnabled(cleared, 'd', true)[0]).toEqual({ ...dict, accelerator: '', enabled: true });
  });
});

test('set binding enabled changes only that flag', () => {
  expect(view(setBindingEnabled([dict, pal], 'p', false))).toBe('d=Ctrl+D p=Ctrl+K!');
});

describe('command shortcuts', () => {
  const second: ShortcutBinding = { ...cmdA, id: 'a2', accelerator: 'Ctrl+Q' };
  test('find gives the first binding of the command', () => {
    expect(findCommandBinding([dict, cmdA, second], 'custom.1')).toBe(cmdA);
    expect(findCommandBinding([dict, { ...pal, commandId: 'custom.1' }], 'custom.1')).toBeUndefined();
  });

  test.each([
    ['moves the command binding and enables it, clearing the key elsewhere', 'custom.2', 'Ctrl+K', 'd=Ctrl+D p=! a=Ctrl+A b=Ctrl+K'],
    ['appends a binding for a command without one', 'custom.9', 'Ctrl+D', 'd=! p=Ctrl+K a=Ctrl+A b=Ctrl+B! hk_cmd_custom_9=Ctrl+D'],
    ['none removes the command binding', 'custom.1', null, 'd=Ctrl+D p=Ctrl+K b=Ctrl+B!'],
    ['none for a command without binding changes nothing', 'custom.9', null, 'd=Ctrl+D p=Ctrl+K a=Ctrl+A b=Ctrl+B!'],
    ['Fn spellings are normalised', 'custom.1', 'FUNCTION', 'd=Ctrl+D p=Ctrl+K a=Fn b=Ctrl+B!'],
    ['a recorded Ctrl takes a CmdOrCtrl default', 'custom.1', 'Ctrl+Shift+G', 'd=Ctrl+D p=Ctrl+K a=Ctrl+Shift+G b=Ctrl+B! hk_cmd_grammar=!'],
  ])('%s', (_, commandId, accelerator, expected) => {
    const grammar = DEFAULT_HOTKEYS[3];
    const list = accelerator === 'Ctrl+Shift+G' ? [dict, pal, cmdA, cmdB, grammar] : [dict, pal, cmdA, cmdB];
    expect(view(setCommandShortcut(list, commandId, accelerator))).toBe(expected);
  });

  test('an appended binding is a complete command binding', () => {
    expect(setCommandShortcut([], 'builtin.email', 'Ctrl+E')).toEqual([
      { id: 'hk_cmd_builtin_email', accelerator: 'Ctrl+E', action: 'command', commandId: 'builtin.email', enabled: true },
    ]);
  });

  test('only the first binding of the command is removed by clearing; deleting the command removes all', () => {
    expect(view(setCommandShortcut([cmdA, dict, second], 'custom.1', null))).toBe('d=Ctrl+D a2=Ctrl+Q');
    expect(view(removeCommandBindings([cmdA, dict, second, cmdB], 'custom.1'))).toBe('d=Ctrl+D b=Ctrl+B!');
  });
});

test('duplicate set counts enabled bindings with a key, after Fn normalisation', () => {
  const list: ShortcutBinding[] = [
    { ...dict, accelerator: 'fn' },
    { ...pal, accelerator: 'Fn' },
    { ...cmdA, accelerator: 'Ctrl+B' },
    cmdB,
    { ...cmdA, id: 'e1', accelerator: '' },
    { ...cmdA, id: 'e2', accelerator: '' },
  ];
  expect([...duplicateAccelerators(list)]).toEqual(['fn']);
  expect([...duplicateAccelerators([dict, { ...pal, accelerator: 'control+d' }])]).toEqual(['ctrl+d']);
  expect(duplicateAccelerators(DEFAULT_HOTKEYS).size).toBe(0);
});

test('the binding holding a combination is found whatever its spelling, never the one asking', () => {
  expect(bindingHolding([dict, pal, cmdB], 'CmdOrCtrl+K', 'd')).toBe(pal);
  expect(bindingHolding([dict, pal, cmdB], 'Ctrl+B', 'd')).toBe(cmdB);
  expect(bindingHolding([dict, pal], 'Ctrl+K', 'p')).toBeUndefined();
  expect(bindingHolding([dict, { ...pal, accelerator: '' }], '', 'd')).toBeUndefined();
});

test('restoring the defaults brings back the four bindings and keeps other commands\' shortcuts off their keys', () => {
  const edited: ShortcutBinding[] = [
    { ...DEFAULT_HOTKEYS[0], accelerator: 'Ctrl+Alt+D', enabled: false },
    { id: 'hk_cmd_builtin_fix_grammar', accelerator: 'Ctrl+Alt+J', action: 'command', commandId: 'builtin.fix_grammar', enabled: true },
    { id: 'hk_cmd_custom_1', accelerator: 'Ctrl+Shift+P', action: 'command', commandId: 'custom.1', enabled: true },
    { id: 'hk_cmd_builtin_summarize', accelerator: 'Alt+S', action: 'command', commandId: 'builtin.summarize', enabled: true },
  ];
  const restored = restoreDefaultBindings(edited);
  expect(view(restored)).toBe(
    `${view(DEFAULT_HOTKEYS)} hk_cmd_custom_1=! hk_cmd_builtin_summarize=Alt+S`,
  );
  expect(restored.slice(0, 4)).toEqual(DEFAULT_HOTKEYS);
});
