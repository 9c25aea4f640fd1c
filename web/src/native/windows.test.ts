import { callsOf, commandNames, invoke, resetFakeHost } from '../app/fakeHost';
import { useSettingsStore } from '../store/useSettingsStore';
import {
  broadcastDictationState,
  hideDictationHud,
  hideWindow,
  isFocusLossGraceRunning,
  openMainDashboard,
  publishDictationState,
  showCommandHud,
  showDictationHud,
  showWindow,
  startWindowDrag,
  syncWindowToSurface,
} from './windows';

beforeEach(async () => {
  // Each test starts with nothing out.
  await hideWindow();
  resetFakeHost();
  useSettingsStore.setState({
    surface: 'idle',
    windowMode: 'bar',
    dictationError: null,
    dictationLevel: 0,
    dictationStage: null,
    dictationRetryId: null,
  });
});

afterEach(() => vi.restoreAllMocks());

describe('showWindow', () => {
  test.each([
    ['idle', {}, { focus: true, surface: 'idle' }],
    ['palette', {}, { focus: true, surface: 'palette' }],
    ['result', { focus: false }, { focus: false, surface: 'result' }],
  ] as const)('asks the host for the %s shape once', async (surface, options, prepared) => {
    useSettingsStore.setState({ surface });
    await showWindow(options);

    expect(useSettingsStore.getState().windowMode).toBe('expanded');
    expect(commandNames()).toEqual(['prepare_main_window']);
    expect(callsOf('prepare_main_window')).toEqual([prepared]);
  });

  test('starts the focus-loss grace, which ends 900 ms later', async () => {
    const now = vi.spyOn(performance, 'now').mockReturnValue(10_000);
    await showWindow();
    expect(isFocusLossGraceRunning()).toBe(true);
    now.mockReturnValue(10_899);
    expect(isFocusLossGraceRunning()).toBe(true);
    now.mockReturnValue(10_900);
    expect(isFocusLossGraceRunning()).toBe(false);
  });
});

describe('syncWindowToSurface', () => {
  test('does nothing while only the bar shows', async () => {
    await syncWindowToSurface('palette');
    expect(commandNames()).toEqual([]);
  });

  test('brings a new surface out without taking the focus while the main window is out, once', async () => {
    await showWindow();
    await syncWindowToSurface('idle');
    await syncWindowToSurface('result');
    await syncWindowToSurface('result');
    expect(callsOf('prepare_main_window')).toEqual([
      { focus: true, surface: 'idle' },
      { focus: false, surface: 'result' },
    ]);
  });
});

describe('command wrappers', () => {
  test.each([
    ['hideWindow', hideWindow, 'present_presence_bar', 'bar'],
    ['showCommandHud', showCommandHud, 'present_command_hud', 'expanded'],
    ['showDictationHud', showDictationHud, 'present_dictation_hud', 'bar'],
    ['hideDictationHud', hideDictationHud, 'collapse_dictation_hud', 'unchanged'],
    ['openMainDashboard', openMainDashboard, 'open_main_dashboard', 'unchanged'],
    ['startWindowDrag', startWindowDrag, 'start_window_drag', 'unchanged'],
  ] as const)('%s calls %s and leaves windowMode %s', async (_name, wrapper, command, mode) => {
    const before = mode === 'bar' ? 'expanded' : 'bar';
    useSettingsStore.setState({ windowMode: before });

    await wrapper();

    expect(commandNames()).toEqual([command]);
    expect(useSettingsStore.getState().windowMode).toBe(mode === 'unchanged' ? before : mode);
  });

  test('showCommandHud starts the focus-loss grace', async () => {
    vi.spyOn(performance, 'now').mockReturnValue(50_000);
    await showCommandHud();
    expect(isFocusLossGraceRunning()).toBe(true);
  });

  const state = { active: true, level: 0.5, stage: null, error: null, retry: null };

  test.each([
    ['showWindow', () => showWindow()],
    ['hideWindow', hideWindow],
    ['showCommandHud', showCommandHud],
    ['showDictationHud', showDictationHud],
    ['hideDictationHud', hideDictationHud],
    ['openMainDashboard', openMainDashboard],
    ['syncWindowToSurface', () => syncWindowToSurface('idle')],
    ['broadcastDictationState', () => broadcastDictationState(state)],
    ['broadcastDictationState', publishDictationState],
  ])('a failure is logged as "%s failed:" and the call returns normally', async (name, wrapper) => {
    useSettingsStore.setState({ windowMode: 'expanded' });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    invoke.mockRejectedValue(Object.assign(new Error('bar window missing'), { code: 'window_missing' }));

    await expect(wrapper()).resolves.toBeUndefined();

    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith(`${name} failed:`, expect.objectContaining({ message: 'bar window missing', code: 'window_missing' }));
  });
});

describe('publishDictationState', () => {
  test.each([
    ['listening', { surface: 'dictation', dictationLevel: 0.4 }, { active: true, level: 0.4, stage: null, error: null, retry: false }],
    ['polishing', { surface: 'dictation', dictationStage: 'polishing' }, { active: true, level: 0, stage: 'polishing', error: null, retry: false }],
    ['failed after leaving the surface', { surface: 'idle', dictationError: 'Mic lost' }, { active: true, level: 0, stage: null, error: 'Mic lost', retry: false }],
    ['failed with its recording kept', { surface: 'dictation', dictationError: 'Offline', dictationRetryId: '1-0a0b0c0d' }, { active: true, level: 0, stage: null, error: 'Offline', retry: true }],
    ['not dictating', { surface: 'idle' }, { active: false, level: 0, stage: null, error: null, retry: false }],
  ] as const)('%s', async (_name, store, sent) => {
    useSettingsStore.setState(store);
    await publishDictationState();
    expect(callsOf('emit_dictation_state')).toEqual([{ state: sent }]);
  });
});
