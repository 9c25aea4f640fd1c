import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { useUnsavedEdit } from '../dashboard/unsavedEdits';
import type { SettingsData } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { untilIdle, workInProgress } from './untilIdle';

import '../app/fakeHost';

afterEach(() => {
  useSettingsStore.setState({ run: null, surface: 'idle' });
  vi.useRealTimers();
});

describe('work in progress', () => {
  test.each([
    ['nothing running', {}, false],
    ['a command run', { run: { output: '' } }, true],
    ['the palette open', { surface: 'palette' }, true],
    ['a result waiting for the user', { surface: 'result' }, true],
    ['onboarding', { surface: 'onboarding' }, false],
  ])('%s', (_name, state, busy) => {
    useSettingsStore.setState(state as unknown as Partial<SettingsData>);
    expect(workInProgress()).toBe(busy);
  });

  test('an unsaved dashboard edit counts while it is unsaved and shown', () => {
    const view = renderHook(({ unsaved }) => useUnsavedEdit(unsaved), { initialProps: { unsaved: true } });
    expect(workInProgress()).toBe(true);
    view.rerender({ unsaved: false });
    expect(workInProgress()).toBe(false);
    view.rerender({ unsaved: true });
    view.unmount();
    expect(workInProgress()).toBe(false);
  });

  test('untilIdle resolves at the first look that finds nothing in progress', async () => {
    vi.useFakeTimers();
    const busy = [true, true, false];
    let looks = 0;
    let idle = false;
    void untilIdle(() => busy[looks++] ?? false, 1000).then(() => (idle = true));
    await vi.advanceTimersByTimeAsync(1000);
    expect(idle).toBe(false);
    await vi.advanceTimersByTimeAsync(1000);
    expect(idle).toBe(true);
  });
});
