import { useSettingsStore } from '../store/useSettingsStore';
import { invoke, windowOp } from './bridge';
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
  syncWindowToSurface,
} from './windows';

vi.mock('./bridge', () => ({ invoke: vi.fn(), windowOp: vi.fn() }));

const native = vi.mocked(invoke);
const op = vi.mocked(windowOp);

type Call = [string, Record<string, unknown>?];
let calls: Call[];
let minimized: boolean;
let monitor: unknown;

const SCALED_MONITOR = { x: 0, y: 0, width: 2880, height: 1680, scaleFactor: 1.5 };

beforeEach(() => {
  calls = [];
  minimized = false;
  monitor = SCALED_MONITOR;
  native.mockReset().mockImplementation(async (command, args) => {
    calls.push(args === undefined ? [command] : [command, args]);
    return null;
  });
  op.mockReset().mockImplementation(async (name, args) => {
    calls.push(args === undefined ? [name] : [name, args]);
    if (name === 'isMinimized') return minimized;
    if (name === 'primaryMonitor') return monitor;
    return null;
  });
  useSettingsStore.setState({
    surface: 'idle',
    windowMode: 'bar',
    dictationError: null,
    dictationLevel: 0,
    dictationStage: null,
  });
});

afterEach(() => vi.restoreAllMocks());

const CENTRED_DOCKED: Call[] = [['center'], ['setIgnoreCursorEvents', { ignore: false }]];

describe('showWindow', () => {
  test('the dashboard: focused, restored when minimised, sized, centred, not floating', async () => {
    minimized = true;
    await showWindow();

    expect(useSettingsStore.getState().windowMode).toBe('expanded');
    expect(calls).toEqual([
      ['isMinimized'],
      ['unminimize'],
      ['prepare_main_window', { focus: true, width: 980, height: 720 }],
      ['setMinSize', { width: 720, height: 480 }],
      ['setMaxSize', {}],
      ['setSize', { width: 980, height: 720 }],
      ...CENTRED_DOCKED,
      ['setAlwaysOnTop', { onTop: false }],
      ['setVisibleOnAllWorkspaces', { all: false }],
    ]);
  });

  test('a floating surface is shown without focus, then shown again and kept on top', async () => {
    useSettingsStore.setState({ surface: 'palette' });
    await showWindow();

    expect(calls).toEqual([
      ['isMinimized'],
      ['prepare_main_window', { focus: false, width: 760, height: 560 }],
      ['setMinSize', { width: 640, height: 420 }],
      ['setMaxSize', {}],
      ['setSize', { width: 760, height: 560 }],
      ...CENTRED_DOCKED,
      ['setAlwaysOnTop', { onTop: true }],
      ['setVisibleOnAllWorkspaces', { all: true }],
      ['show'],
      ['setAlwaysOnTop', { onTop: true }],
    ]);
  });

  test.each([
    ['palette', true],
    ['idle', false],
  ] as const)('an explicit focus wins on %s', async (surface, focus) => {
    useSettingsStore.setState({ surface });
    await showWindow({ focus });
    expect(calls).toContainEqual(['prepare_main_window', expect.objectContaining({ focus })]);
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

  test('a failing step ends the fitting and is logged; the call returns normally', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const error = new Error('main window missing');
    op.mockImplementation(async (name) => {
      calls.push([name]);
      if (name === 'setSize') throw error;
      return false;
    });

    await expect(showWindow()).resolves.toBeUndefined();

    expect(calls.map(([name]) => name)).toEqual(['isMinimized', 'prepare_main_window', 'setMinSize', 'setMaxSize', 'setSize']);
    expect(warn).toHaveBeenCalledWith('showWindow failed:', error);
  });
});

describe('bottom placement of the progress pill', () => {
  beforeEach(() => useSettingsStore.setState({ surface: 'processing', windowMode: 'expanded' }));

  test.each([
    ['the primary monitor', SCALED_MONITOR, { x: 740, y: 1038 }],
    ['no primary monitor', null, { x: 0, y: 0 }],
  ])('on %s', async (_name, area, position) => {
    monitor = area;
    await syncWindowToSurface('processing');
    expect(calls).toEqual([
      ['setMinSize', { width: 360, height: 56 }],
      ['setMaxSize', {}],
      ['setSize', { width: 440, height: 64 }],
      ['primaryMonitor'],
      ['setPosition', position],
      ['setIgnoreCursorEvents', { ignore: false }],
      ['setAlwaysOnTop', { onTop: true }],
      ['setVisibleOnAllWorkspaces', { all: true }],
      ['show'],
      ['setAlwaysOnTop', { onTop: true }],
    ]);
  });

  test('an unreadable primary monitor places at the origin', async () => {
    op.mockImplementation(async (name, args) => {
      calls.push([name, args]);
      if (name === 'primaryMonitor') throw new Error('no screen');
      return null;
    });
    await syncWindowToSurface('processing');
    expect(calls).toContainEqual(['setPosition', { x: 0, y: 0 }]);
  });
});

describe('syncWindowToSurface', () => {
  test('does nothing while only the bar shows', async () => {
    await syncWindowToSurface('palette');
    expect(calls).toEqual([]);
  });

  test('fits the given surface while the main window is out', async () => {
    useSettingsStore.setState({ windowMode: 'expanded', surface: 'idle' });
    await syncWindowToSurface('result');
    expect(calls[2]).toEqual(['setSize', { width: 900, height: 640 }]);
  });
});

describe('command wrappers', () => {
  test.each([
    ['hideWindow', hideWindow, 'present_presence_bar', 'bar'],
    ['showCommandHud', showCommandHud, 'present_command_hud', 'expanded'],
    ['showDictationHud', showDictationHud, 'present_dictation_hud', 'bar'],
    ['hideDictationHud', hideDictationHud, 'collapse_dictation_hud', 'unchanged'],
    ['openMainDashboard', openMainDashboard, 'open_main_dashboard', 'unchanged'],
  ] as const)('%s calls %s and leaves windowMode %s', async (_name, wrapper, command, mode) => {
    const before = mode === 'bar' ? 'expanded' : 'bar';
    useSettingsStore.setState({ windowMode: before });

    await wrapper();

    expect(calls).toEqual([[command]]);
    expect(useSettingsStore.getState().windowMode).toBe(mode === 'unchanged' ? before : mode);
  });

  test('showCommandHud starts the focus-loss grace', async () => {
    vi.spyOn(performance, 'now').mockReturnValue(50_000);
    await showCommandHud();
    expect(isFocusLossGraceRunning()).toBe(true);
  });

  const state = { active: true, level: 0.5, stage: null, error: null };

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
    const error = new Error('bar window missing');
    native.mockRejectedValue(error);
    op.mockRejectedValue(error);

    await expect(wrapper()).resolves.toBeUndefined();

    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith(`${name} failed:`, error);
  });
});

describe('publishDictationState', () => {
  test.each([
    ['listening', { surface: 'dictation', dictationLevel: 0.4 }, { active: true, level: 0.4, stage: null, error: null }],
    ['polishing', { surface: 'dictation', dictationStage: 'polishing' }, { active: true, level: 0, stage: 'polishing', error: null }],
    ['failed after leaving the surface', { surface: 'idle', dictationError: 'Mic lost' }, { active: true, level: 0, stage: null, error: 'Mic lost' }],
    ['not dictating', { surface: 'idle' }, { active: false, level: 0, stage: null, error: null }],
  ] as const)('%s', async (_name, store, sent) => {
    useSettingsStore.setState(store);
    await publishDictationState();
    expect(native).toHaveBeenCalledWith('emit_dictation_state', { state: sent });
    expect(Object.keys(native.mock.calls[0][1]!.state as object)).toEqual(['active', 'level', 'stage', 'error']);
  });
});
