import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { invoke } from './bridge';
import {
  activationDelayFor,
  insertIntoTarget,
  insertionStrategyFor,
  refocusTarget,
  replaceSelectionInTarget,
} from './insertion';

vi.mock('./bridge', () => ({ invoke: vi.fn() }));

const invokeMock = vi.mocked(invoke);

describe('insertionStrategyFor and activationDelayFor', () => {
  it.each([
    ['com.google.Chrome', 'clipboardStrict', 260],
    ['com.google.Chrome.canary', 'clipboardStrict', 260],
    ['com.google.Chromebook', 'auto', 120],
    ['com.google.chrome', 'auto', 120],
    ['com.apple.Terminal', 'typing', 260],
    ['com.apple.Terminal2', 'auto', 120],
    ['com.apple.Terminal.beta', 'auto', 120],
    ['com.todesktop.230313mzl4w4u92', 'clipboard', 260],
    ['com.cursor', 'clipboard', 260],
    ['com.cursor.nightly', 'clipboard', 260],
    ['com.cursorless', 'auto', 120],
    ['com.microsoft.VSCode', 'clipboard', 260],
    ['com.microsoft.VSCodeInsiders', 'auto', 120],
    ['com.microsoft.VSCode.insiders', 'clipboard', 260],
    ['com.googlecode.iterm2', 'clipboard', 260],
    ['dev.warp.Warp', 'clipboard', 260],
    ['dev.warp.Warp-Stable', 'clipboard', 260],
    ['dev.warp.Warp.Stable', 'auto', 120],
    ['com.mitchellh.ghostty', 'clipboard', 260],
    ['com.github.wez.wezterm', 'clipboard', 260],
    ['co.zeit.hyper', 'clipboard', 260],
    ['xco.zeit.hyper', 'auto', 120],
    ['/usr/bin/gnome-terminal', 'auto', 120],
    ['/opt/google/chrome/chrome', 'auto', 120],
    ['', 'auto', 120],
  ])('%j gives %s after %i ms', (appIdentifier, strategy, delay) => {
    expect(insertionStrategyFor(appIdentifier)).toBe(strategy);
    expect(activationDelayFor(appIdentifier)).toBe(delay);
  });
});

describe('the insertion sequence', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    invokeMock.mockReset();
    invokeMock.mockResolvedValue(null);
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const commandsCalled = () => invokeMock.mock.calls.map(([command]) => command);

  it('activates the target, waits its delay, then inserts with its strategy', async () => {
    invokeMock.mockResolvedValueOnce(true);
    const done = insertIntoTarget('hello', 'com.google.Chrome');
    await vi.advanceTimersByTimeAsync(259);
    expect(invokeMock.mock.calls).toEqual([['activate_app', { appIdentifier: 'com.google.Chrome' }]]);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(invokeMock).toHaveBeenLastCalledWith('insert_text', { text: 'hello', strategy: 'clipboardStrict' });
  });

  it('inserts even when activation fails or is refused', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    invokeMock.mockRejectedValueOnce(new Error('no such app'));
    const done = replaceSelectionInTarget('result', '/usr/bin/gedit');
    await vi.advanceTimersByTimeAsync(120);
    await done;
    expect(commandsCalled()).toEqual(['activate_app', 'replace_selected_text']);
    expect(invokeMock).toHaveBeenLastCalledWith('replace_selected_text', { text: 'result', strategy: 'auto' });
    expect(warn).toHaveBeenCalledWith('activateApp failed:', expect.any(Error));
    warn.mockRestore();
  });

  it.each([[''], [null], [undefined]])('skips activation and delay without a target (%j)', async (target) => {
    await insertIntoTarget('text', target);
    expect(invokeMock.mock.calls).toEqual([['insert_text', { text: 'text', strategy: 'auto' }]]);
    await expect(refocusTarget(target)).resolves.toBe('');
  });

  it('passes a rejected insertion on to the caller', async () => {
    invokeMock.mockImplementation(async (command) => {
      if (command === 'insert_text') throw new Error('argument error');
      return false;
    });
    const done = expect(insertIntoTarget('text', '/usr/bin/xterm')).rejects.toThrow('argument error');
    await vi.advanceTimersByTimeAsync(120);
    await done;
  });

  it('refocusTarget gives back the identifier after the delay', async () => {
    invokeMock.mockResolvedValueOnce(true);
    let settled = '';
    void refocusTarget('com.apple.Terminal').then((target) => (settled = target));
    await vi.advanceTimersByTimeAsync(259);
    expect(settled).toBe('');
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBe('com.apple.Terminal');
  });
});
