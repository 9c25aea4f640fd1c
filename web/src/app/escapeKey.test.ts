import type { CommandRun } from '../commands/types';
import type { Surface } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { renderHook } from '@testing-library/react';
import { useUnsavedEdit } from '../dashboard/unsavedEdits';
import { escapeAction, keepsUnsavedText, onEscapeKey } from './escapeKey';
import { commandNames, resetFakeHost } from './fakeHost';


const run = { id: 'run' } as unknown as CommandRun;

beforeEach(() => {
  resetFakeHost();
  useSettingsStore.setState({ windowMode: 'expanded', run });
});

test.each<[Surface, string, Surface, boolean, string[]]>([
  ['result', 'backToDashboard', 'idle', false, []],
  ['palette', 'backToDashboard', 'idle', true, []],
  ['idle', 'hide', 'idle', true, ['present_presence_bar']],
  ['processing', 'closeCommandHud', 'processing', true, []],
  ['onboarding', 'ignore', 'onboarding', true, []],
  ['dictation', 'ignore', 'dictation', true, []],
])('Escape on %s: %s, surface becomes %s, run kept %s', (surface, action, after, runKept, commands) => {
  useSettingsStore.setState({ surface });
  expect(escapeAction(surface)).toBe(action);

  onEscapeKey();

  expect(useSettingsStore.getState().surface).toBe(after);
  expect(useSettingsStore.getState().run).toBe(runKept ? run : null);
  expect(commandNames()).toEqual(commands);
});

test('a second Escape after the result hides the dashboard', () => {
  useSettingsStore.setState({ surface: 'result' });
  onEscapeKey();
  onEscapeKey();
  expect(useSettingsStore.getState()).toMatchObject({ surface: 'idle', run: null, windowMode: 'bar' });
  expect(commandNames()).toEqual(['present_presence_bar']);
});

describe('Escape in a text field with an unsaved edit', () => {
  test.each([
    ['input', true, true],
    ['textarea', true, true],
    ['input', false, false],
    ['button', true, false],
  ] as const)('on a %s, with an unsaved edit %s, is kept from hiding the dashboard: %s', (tag, unsaved, kept) => {
    const edit = renderHook(() => useUnsavedEdit(unsaved));
    expect(keepsUnsavedText(document.createElement(tag))).toBe(kept);
    edit.unmount();
  });
});
