import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { setCurrentLanguage } from '../locales/i18n';
import type { ShortcutBinding } from '../shortcuts/types';
import { BUILTIN_COMMANDS, findBuiltinCommand } from './builtinCommands';
import type { CommandRecord, CommandRun } from './types';

import '../app/fakeHost';
vi.mock('./commandRun', () => ({
  runCommand: vi.fn(async () => undefined),
  applyReplace: vi.fn(async () => undefined),
  applyInsert: vi.fn(async () => undefined),
  closeCommandHud: vi.fn(async () => undefined),
  closeResultView: vi.fn(),
  rerun: vi.fn(async () => undefined),
}));

const { invoke, clearCalls } = await import('../app/fakeHost');
const commandRun = await import('./commandRun');
const { useSettingsStore } = await import('../store/useSettingsStore');
const { usePaletteNotice } = await import('./paletteNotice');
const { CommandPalette } = await import('./CommandPalette');
const { CommandHud } = await import('./CommandHud');
const { CommandResultView, COPIED_NOTE_MS } = await import('./CommandResultView');

const custom: CommandRecord = {
  id: 'custom.17', name: 'Pirate speak', description: '', prompt: 'Arr {{selected_text}}', tone: 'fun',
  outputMode: 'replace', builtin: false, icon: 'no-such-icon',
};
const bindings: ShortcutBinding[] = [
  { id: 'hk_g', accelerator: 'CmdOrCtrl+Shift+G', action: 'command', commandId: 'builtin.fix_grammar', enabled: true },
  { id: 'hk_c', accelerator: 'Alt+P', action: 'command', commandId: 'custom.17', enabled: true },
];

beforeEach(() => {
  clearCalls();
  vi.mocked(commandRun.runCommand).mockClear();
  vi.mocked(commandRun.applyReplace).mockClear();
  vi.mocked(commandRun.applyInsert).mockClear();
  usePaletteNotice.setState({ notice: null });
  useSettingsStore.setState({ commands: [...BUILTIN_COMMANDS], hotkeys: bindings, surface: 'palette', run: null });
});
afterEach(() => {
  cleanup();
  act(() => setCurrentLanguage('en'));
});

const itemNames = () => screen.queryAllByRole('option').map((option) => option.querySelector('.font-medium')?.textContent);

describe('palette', () => {
  test('the custom group shows only when there are custom commands', () => {
    render(<CommandPalette />);
    expect(screen.queryByText('Custom')).toBeNull();
    expect(itemNames()).toHaveLength(7);
  });

  test('search narrows the list by name; Enter runs the highlighted command from the store', () => {
    useSettingsStore.setState({ commands: [...BUILTIN_COMMANDS, custom] });
    render(<CommandPalette />);
    expect(itemNames()).toEqual([
      'Polish text', 'Make professional', 'Format as email', 'Support Messaging', 'Summarize', 'Fix grammar',
      'Pirate speak', 'Settings & privacy',
    ]);
    const input = screen.getByPlaceholderText('Run a command on your selection…');
    expect(document.activeElement).toBe(input);

    fireEvent.change(input, { target: { value: 'gram' } });
    expect(itemNames()).toEqual(['Fix grammar']);
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(vi.mocked(commandRun.runCommand).mock.calls[0][0]).toBe(useSettingsStore.getState().commands[5]);

    fireEvent.change(input, { target: { value: 'zzzz' } });
    expect(itemNames()).toEqual([]);
    expect(screen.getByText('No commands found.')).toBeTruthy();
  });

  test('a labelled dialog whose status line reads the highlighted command from the first one, or that none matches', async () => {
    render(<CommandPalette />);
    expect(screen.getByRole('dialog', { name: 'Command palette' })).toBeTruthy();
    const input = screen.getByRole('combobox', { name: 'Search commands' });
    const said = () => screen.getByRole('status').textContent;
    await waitFor(() => expect(said()).toBe('Polish text'));
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(said()).toBe('Make professional');
    fireEvent.change(input, { target: { value: 'zzzz' } });
    await waitFor(() => expect(said()).toBe('No commands found.'));
  });

  test('arrow keys move the highlight; descriptions never match a search', () => {
    render(<CommandPalette />);
    const input = screen.getByRole('combobox');
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(vi.mocked(commandRun.runCommand).mock.calls[0][0].id).toBe('builtin.email');

    fireEvent.change(input, { target: { value: 'clarity' } });
    expect(itemNames()).toEqual([]);
  });

  test('hints show only the bindings that exist, with Linux key names', () => {
    useSettingsStore.setState({ commands: [...BUILTIN_COMMANDS, custom] });
    render(<CommandPalette />);
    const hintOf = (name: string) =>
      screen.getByText(name).closest('[cmdk-item]')!.querySelector('[data-testid=shortcut-hint]')?.textContent ?? null;
    expect(hintOf('Fix grammar')).toBe('CtrlShiftG');
    expect(hintOf('Pirate speak')).toBe('AltP');
    expect(hintOf('Format as email')).toBeNull();
    expect(hintOf('Polish text')).toBeNull();
  });

  test('the settings item opens the dashboard on the permissions page', () => {
    render(<CommandPalette />);
    fireEvent.click(screen.getByText('Settings & privacy'));
    expect(useSettingsStore.getState()).toMatchObject({ surface: 'idle', dashboardTab: 'permissions' });
  });

  test('French: texts, names and the no-selection line follow the interface language', () => {
    act(() => setCurrentLanguage('fr'));
    usePaletteNotice.setState({ notice: 'Sélectionnez du texte' });
    render(<CommandPalette />);
    expect(screen.getByPlaceholderText('Lancer une commande sur votre sélection…')).toBeTruthy();
    expect(screen.getByText('Intégrées')).toBeTruthy();
    expect(screen.getByText('Sélectionnez du texte').getAttribute('role')).toBe('status');
    expect(itemNames()[5]).toBe('Corriger la grammaire');
  });
});

const runOf = (changes: Partial<CommandRun> = {}): CommandRun => ({
  command: findBuiltinCommand('builtin.summarize')!,
  input: 'The original\ntext',
  output: '',
  appName: 'gedit',
  appIdentifier: '/usr/bin/gedit',
  streaming: true,
  ...changes,
});

describe('progress pill', () => {
  test.each([
    ['replace', 'Replacing selection…'],
    ['insert', 'Inserting result…'],
    ['copy', 'Copying result…'],
    ['preview', 'Processing…'],
  ] as const)('%s: "%s"', (outputMode, phrase) => {
    useSettingsStore.setState({ run: runOf({ command: { ...findBuiltinCommand('builtin.fix_grammar')!, outputMode } }) });
    render(<CommandHud />);
    const pill = screen.getByRole('status');
    expect(pill.textContent).toBe(`Fix grammar${phrase}`);
    expect(within(pill).getByTestId('working-bars').children).toHaveLength(5);
  });

  test('an error shows with a Close button that ends the run', () => {
    useSettingsStore.setState({ run: runOf({ error: 'Model unavailable', streaming: false }) });
    render(<CommandHud />);
    expect(screen.getByRole('status').textContent).toContain('Model unavailable');
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(commandRun.closeCommandHud).toHaveBeenCalled();
    expect(screen.queryByRole('button', { name: 'Open Providers' })).toBeNull();
  });

  test('a backend with no AI service: "Open Providers" ends the run and opens the Providers page', async () => {
    const error = 'No AI service is configured. Add one on the Providers page.';
    useSettingsStore.setState({ run: runOf({ error, streaming: false }), dashboardTab: 'home', windowMode: 'bar' });
    render(<CommandHud />);
    fireEvent.click(screen.getByRole('button', { name: 'Open Providers' }));
    await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith('open_main_dashboard', {}));
    expect(commandRun.closeCommandHud).toHaveBeenCalled();
    expect(useSettingsStore.getState()).toMatchObject({ dashboardTab: 'providers', surface: 'idle' });
  });
});

describe('result view', () => {
  const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

  test('while generating: the original, an empty result, "generating…", and nothing to apply', () => {
    useSettingsStore.setState({ run: runOf() });
    render(<CommandResultView />);
    expect(screen.getByTestId('result-original').textContent).toBe('The original\ntext');
    expect(screen.getByText('generating…')).toBeTruthy();
    expect(screen.getByText('gedit')).toBeTruthy();
    expect((screen.getByRole('textbox') as HTMLTextAreaElement).value).toBe('');
    for (const name of ['Replace selection', 'Insert after', 'Re-run']) expect(button(name).disabled).toBe(true);
  });

  test('the answer fills the result; Replace and Insert apply the text as the user edited it', () => {
    useSettingsStore.setState({ run: runOf() });
    render(<CommandResultView />);
    act(() => useSettingsStore.setState({ run: runOf({ output: 'Summary.', streaming: false }) }));
    const area = screen.getByRole('textbox') as HTMLTextAreaElement;
    expect(area.value).toBe('Summary.');

    fireEvent.change(area, { target: { value: 'Summary, edited.' } });
    fireEvent.click(button('Replace selection'));
    fireEvent.click(button('Insert after'));
    expect(commandRun.applyReplace).toHaveBeenCalledWith('Summary, edited.');
    expect(commandRun.applyInsert).toHaveBeenCalledWith('Summary, edited.');
  });

  test('a result that could not be delivered keeps its edits, shows the error, and can still be copied', async () => {
    vi.useFakeTimers();
    try {
      useSettingsStore.setState({ run: runOf({ output: 'Summary.', streaming: false }) });
      render(<CommandResultView />);
      fireEvent.change(screen.getByRole('textbox'), { target: { value: 'Mine.' } });
      act(() => useSettingsStore.setState({ run: runOf({ output: 'Summary.', streaming: false, error: 'Could not replace the selection.' }) }));

      expect((screen.getByRole('textbox') as HTMLTextAreaElement).value).toBe('Mine.');
      expect(screen.getByRole('alert').textContent).toBe('Could not replace the selection.');
      expect(screen.getByText('Error')).toBeTruthy();
      expect(button('Replace selection').disabled).toBe(true);

      await act(async () => fireEvent.click(button('Copy')));
      expect(vi.mocked(invoke)).toHaveBeenCalledWith('write_clipboard', { text: 'Mine.' });
      expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
      act(() => vi.advanceTimersByTime(COPIED_NOTE_MS));
      expect(screen.getByRole('button', { name: 'Copy' })).toBeTruthy();
    } finally {
      vi.useRealTimers();
    }
  });

  test('a failed answer shows its message in the result column', () => {
    useSettingsStore.setState({ run: runOf({ output: 'Model unavailable', error: 'Model unavailable', streaming: false }) });
    render(<CommandResultView />);
    expect((screen.getByRole('textbox') as HTMLTextAreaElement).value).toBe('Model unavailable');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(button('Re-run').disabled).toBe(false);
    expect(screen.queryByRole('button', { name: 'Open Providers' })).toBeNull();
  });

  test('an unreachable backend: "Open Providers" leaves the result for the Providers page in the same window', () => {
    const error = 'Could not reach the AI backend. Check the connection and try again.';
    useSettingsStore.setState({ run: runOf({ output: error, error, streaming: false }), windowMode: 'expanded', surface: 'result' });
    render(<CommandResultView />);
    fireEvent.click(button('Open Providers'));
    expect(commandRun.closeResultView).toHaveBeenCalled();
    expect(useSettingsStore.getState()).toMatchObject({ dashboardTab: 'providers', surface: 'idle' });
    expect(invoke).not.toHaveBeenCalledWith('open_main_dashboard', {});
  });
});
