import { normalizeRestoredHotkeys } from './restoreBindings';

const b = (id: string, accelerator: string, action = 'command_palette', enabled = true, extra = {}) => ({
  id,
  accelerator,
  action,
  enabled,
  ...extra,
});

const view = (list: ReturnType<typeof normalizeRestoredHotkeys>) =>
  list.map((x) => `${x.id}=${x.accelerator}${x.enabled ? '' : '!'}`).join(' ');

describe('restoring stored bindings', () => {
  test.each([
    ['the first of two enabled bindings keeps a shared key', [b('x', 'Ctrl+K'), b('y', 'Ctrl+K')], 'x=Ctrl+K y=!'],
    ['a disabled binding does not compete', [b('x', 'Ctrl+K', 'command', false), b('y', 'Ctrl+K')], 'x=Ctrl+K! y=Ctrl+K'],
    [
      'the last dictation binding wins Fn over any spelling',
      [b('p', 'fn'), b('d1', 'Fn', 'dictation_toggle'), b('d2', ' Globe', 'dictation_toggle'), b('q', 'FN')],
      'p=! d1=! d2=Fn q=!',
    ],
    ['a non-dictation binding keeps Fn when first', [b('p', 'Fn'), b('q', 'function')], 'p=Fn q=!'],
    ['other accelerators stay as stored', [b('x', 'ctrl+shift+k'), b('y', 'Ctrl+Alt+K')], 'x=ctrl+shift+k y=Ctrl+Alt+K'],
    ['the same keys spelled another way are one key', [b('x', 'CmdOrCtrl+Shift+K'), b('y', 'shift+ctrl+k')], 'x=CmdOrCtrl+Shift+K y=!'],
    ['entries that are not records are dropped', [null, 3, 'x', [], b('x', 'Ctrl+K')], 'x=Ctrl+K'],
    ['a missing accelerator reads as no key', [{ id: 'x', action: 'command_palette', enabled: true }, b('y', '')], 'x= y='],
  ])('%s', (_, stored, expected) => {
    expect(view(normalizeRestoredHotkeys(stored))).toBe(expected);
  });

  test.each([
    [{}, 'builtin.polish'],
    [{ commandId: 'custom.5' }, 'custom.5'],
  ])('a quick_polish binding %j becomes a command binding for %j', (extra, commandId) => {
    const [restored] = normalizeRestoredHotkeys([b('q', 'Ctrl+P', 'quick_polish', true, extra)]);
    expect(restored).toEqual({ id: 'q', accelerator: 'Ctrl+P', action: 'command', commandId, enabled: true });
  });
});
