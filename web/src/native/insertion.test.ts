import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { commandNames, invoke, resetFakeHost } from '../app/fakeHost';
import { insertIntoTarget, refocusTarget, replaceSelectionInTarget } from './insertion';

vi.mock('../updates/notify', () => ({ notify: vi.fn(async () => undefined) }));
const { notify } = await import('../updates/notify');

describe('the insertion sequence', () => {
  beforeEach(() => {
    resetFakeHost();
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const lastCall = () => invoke.mock.calls[invoke.mock.calls.length - 1];

  it('activates the target and has the host insert at once when the host reports it in front', async () => {
    invoke.mockResolvedValueOnce(true);
    await insertIntoTarget('hello', '/usr/bin/gedit');
    expect(invoke.mock.calls).toEqual([
      ['activate_app', { appIdentifier: '/usr/bin/gedit' }],
      ['insert_text', { text: 'hello', strategy: 'auto' }],
    ]);
  });

  it('waits 120 ms before inserting when the host could not confirm the target in front', async () => {
    invoke.mockResolvedValueOnce(false);
    const done = insertIntoTarget('hello', '/usr/bin/gedit');
    await vi.advanceTimersByTimeAsync(119);
    expect(invoke.mock.calls).toEqual([['activate_app', { appIdentifier: '/usr/bin/gedit' }]]);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(lastCall()).toEqual(['insert_text', { text: 'hello', strategy: 'auto' }]);
  });

  it('inserts even when activation fails or is refused', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    invoke.mockRejectedValueOnce(new Error('no such app'));
    const done = replaceSelectionInTarget('result', '/usr/bin/gedit');
    await vi.advanceTimersByTimeAsync(120);
    await done;
    expect(commandNames()).toEqual(['activate_app', 'replace_selected_text']);
    expect(lastCall()).toEqual(['replace_selected_text', { text: 'result', strategy: 'auto' }]);
    expect(warn).toHaveBeenCalledWith('activateApp failed:', expect.objectContaining({ message: 'no such app' }));
    warn.mockRestore();
  });

  it.each([[''], [null], [undefined]])('skips activation and delay without a target (%j)', async (target) => {
    await insertIntoTarget('text', target);
    expect(invoke.mock.calls).toEqual([['insert_text', { text: 'text', strategy: 'auto' }]]);
    await expect(refocusTarget(target)).resolves.toBe('');
  });

  it.each([
    ['an insertion', () => insertIntoTarget('text', '')],
    ['a replacement', () => replaceSelectionInTarget('text', '')],
  ])('%s the desktop would not let through stays on the clipboard, and the user is told to paste it', async (_name, deliver) => {
    invoke.mockResolvedValue('sent');
    await expect(deliver()).resolves.toBe('sent');
    expect(notify).not.toHaveBeenCalled();
    invoke.mockResolvedValue('onClipboard');
    await expect(deliver()).resolves.toBe('onClipboard');
    expect(notify).toHaveBeenCalledWith('Text on the clipboard', 'Press Ctrl+V to paste');
    vi.mocked(notify).mockClear();
  });

  it('passes a rejected insertion on to the caller', async () => {
    invoke.mockImplementation(async (command) => {
      if (command === 'insert_text') throw new Error('argument error');
      return false;
    });
    const done = expect(insertIntoTarget('text', '/usr/bin/xterm')).rejects.toThrow('argument error');
    await vi.advanceTimersByTimeAsync(120);
    await done;
  });

  it.each([
    [true, 0],
    [false, 120],
  ])('refocusTarget gives back the identifier (activation confirmed: %s) after %i ms', async (confirmed, delay) => {
    invoke.mockResolvedValueOnce(confirmed);
    let settled = '';
    void refocusTarget('/usr/bin/xterm').then((target) => (settled = target));
    if (delay > 0) {
      await vi.advanceTimersByTimeAsync(delay - 1);
      expect(settled).toBe('');
    }
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBe('/usr/bin/xterm');
  });
});
