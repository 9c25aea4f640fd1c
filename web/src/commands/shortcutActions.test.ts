import type { PendingSelection } from '../store/types';

import '../app/fakeHost';
vi.mock('./commandRun', () => ({ isRunInProgress: vi.fn(() => false), runCommand: vi.fn(async () => undefined) }));

const { invoke, commandNames, clearCalls } = await import('../app/fakeHost');
const { isRunInProgress, runCommand } = await import('./commandRun');
const { useSettingsStore } = await import('../store/useSettingsStore');
const { captureSelection, openPaletteFromShortcut, runCommandFromShortcut, polishCommand } = await import('./shortcutActions');

const context = { appIdentifier: '/usr/bin/gedit', appName: 'gedit', windowTitle: 'notes.txt' };
const stale: PendingSelection = { ...context, text: 'stale' };

function answer(selected: string | Error) {
  vi.mocked(invoke).mockImplementation(async (command: string) => {
    if (command === 'get_active_context') return context;
    if (command === 'get_selected_text') {
      if (selected instanceof Error) throw selected;
      return { text: selected, via: 'accessibility' };
    }
    return null;
  });
}

beforeEach(() => {
  clearCalls();
  vi.mocked(runCommand).mockClear();
  vi.mocked(isRunInProgress).mockReturnValue(false);
  vi.spyOn(document, 'hasFocus').mockReturnValue(false);
  useSettingsStore.setState({ surface: 'idle', windowMode: 'bar', pendingSelection: stale });
});

test.each([
  ['a selection is kept untrimmed with its application', ' some text\n', { ...context, text: ' some text\n' }],
  ['a blank selection is none', ' \n ', null],
  ['a failed read is none', new Error('no host'), null],
])('capture in another application: %s', async (_name, selected, pending) => {
  answer(selected);
  await captureSelection();
  expect(commandNames()).toEqual(['get_active_context', 'get_selected_text']);
  expect(useSettingsStore.getState().pendingSelection).toEqual(pending);
});

test.each([
  ['the palette keeps the selection it was opened with', 'palette', stale],
  ['the dashboard has none', 'idle', null],
  ['the result view has none', 'result', null],
] as const)('a shortcut pressed inside Parlex reads nothing: %s', async (_name, surface, pending) => {
  vi.mocked(document.hasFocus).mockReturnValue(true);
  useSettingsStore.setState({ surface });
  await captureSelection();
  expect(commandNames()).toEqual([]);
  expect(useSettingsStore.getState().pendingSelection).toEqual(pending);
});

test("a shortcut while Parlex's window is hidden reads the other application's selection, whatever focus its page believes it has", async () => {
  vi.mocked(document.hasFocus).mockReturnValue(true);
  vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
  answer('text');
  await captureSelection();
  expect(useSettingsStore.getState().pendingSelection).toEqual({ ...context, text: 'text' });
});

test('the palette shortcut captures, then shows the palette with the keyboard focus', async () => {
  answer('text');
  await openPaletteFromShortcut();
  expect(useSettingsStore.getState()).toMatchObject({ surface: 'palette', pendingSelection: { ...context, text: 'text' } });
  expect(vi.mocked(invoke).mock.calls.find(([name]) => name === 'prepare_main_window')?.[1]).toEqual({ focus: true, surface: 'palette' });
});

test('while a run is under way the shortcuts neither capture nor open anything', async () => {
  vi.mocked(isRunInProgress).mockReturnValue(true);
  await openPaletteFromShortcut();
  await runCommandFromShortcut(polishCommand());
  expect(commandNames()).toEqual([]);
  expect(runCommand).not.toHaveBeenCalled();
  expect(useSettingsStore.getState().surface).toBe('idle');
});

test('a command shortcut captures, then runs the command', async () => {
  answer('text');
  await runCommandFromShortcut(polishCommand());
  expect(commandNames()).toEqual(['get_active_context', 'get_selected_text']);
  expect(vi.mocked(runCommand).mock.calls[0][0].id).toBe('builtin.polish');
});

test('the polish command comes from the list, or from the built-in definition when the list lost it', () => {
  const edited = { ...polishCommand(), tone: 'warm' };
  useSettingsStore.setState({ commands: [edited] });
  expect(polishCommand()).toBe(edited);
  useSettingsStore.setState({ commands: [] });
  expect(polishCommand()).toMatchObject({ id: 'builtin.polish', tone: 'natural' });
});
