import { startFocusLossGrace } from '../native/windows';
import type { SettingsData } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { commandNames, resetFakeHost } from './fakeHost';
import { collapsesOnFocusLoss, onMainWindowFocusLost } from './focusLoss';


type Inputs = Pick<SettingsData, 'windowMode' | 'surface' | 'dictationStage'>;
const dashboard: Inputs = { windowMode: 'expanded', surface: 'idle', dictationStage: null };

describe('collapsesOnFocusLoss', () => {
  test.each<[string, Partial<Inputs>, boolean, boolean]>([
    ['the dashboard', {}, false, true],
    ['the dashboard within the grace', {}, true, false],
    ['the palette', { surface: 'palette' }, false, true],
    ['the result', { surface: 'result' }, false, true],
    ['a dictation stage set', { dictationStage: 'transcribing' }, false, false],
    ['onboarding', { surface: 'onboarding' }, false, false],
    ['the progress pill', { surface: 'processing' }, false, false],
    ['a dictation', { surface: 'dictation' }, false, false],
    ['only the bar out', { windowMode: 'bar' }, false, false],
  ])('%s: grace %s -> %s', (_name, changes, grace, collapses) => {
    expect(collapsesOnFocusLoss({ ...dashboard, ...changes }, grace)).toBe(collapses);
  });
});

describe('onMainWindowFocusLost', () => {
  beforeEach(() => {
    resetFakeHost();
    useSettingsStore.setState({ ...dashboard, surface: 'palette' });
  });
  afterEach(() => vi.restoreAllMocks());

  test('after the grace, a panel goes back to the dashboard surface and the presence bar', () => {
    const now = vi.spyOn(performance, 'now').mockReturnValue(1_000);
    startFocusLossGrace();
    now.mockReturnValue(1_900);

    onMainWindowFocusLost();

    expect(useSettingsStore.getState()).toMatchObject({ surface: 'idle', windowMode: 'bar' });
    expect(commandNames()).toEqual(['present_presence_bar']);
  });

  test('within 900 ms of a show nothing changes', () => {
    const now = vi.spyOn(performance, 'now').mockReturnValue(5_000);
    startFocusLossGrace();
    now.mockReturnValue(5_899);

    onMainWindowFocusLost();

    expect(useSettingsStore.getState()).toMatchObject({ surface: 'palette', windowMode: 'expanded' });
    expect(commandNames()).toEqual([]);
  });
});
