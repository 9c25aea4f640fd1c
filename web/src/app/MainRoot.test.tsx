import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { stopDictation } from '../dictation/controller';
import { preloadCaptureModule } from '../dictation/captureModule';
import { setCurrentLanguage } from '../locales/i18n';
import { registerShortcuts } from '../shortcuts/registration';
import { useSettingsStore } from '../store/useSettingsStore';
import { callsOf, clearCalls, commandNames, invoke, listenerCount, resetFakeHost, sendNativeEvent } from './fakeHost';
import { MainRoot } from './MainRoot';

vi.mock('../dictation/captureModule', () => ({ preloadCaptureModule: vi.fn() }));
vi.mock('../shortcuts/registration', () => ({ registerShortcuts: vi.fn() }));
vi.mock(import('../dictation/controller'), async (original) => ({
  ...(await original()),
  stopDictation: vi.fn(async () => {}),
}));

const stopShortcuts = vi.fn(async () => {});
const PERMISSIONS = { accessibility: 'granted', input_monitoring: 'granted', microphone: 'denied' };
const EVENTS = ['window-focus', 'duvodada-collapse', 'duvodada-show', 'dictation-stop', 'dictation-dismiss'];

MotionGlobalConfig.skipAnimations = true;

let now: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  resetFakeHost();
  invoke.mockImplementation(async (command) => (command === 'check_all_permissions' ? PERMISSIONS : null));
  vi.mocked(registerShortcuts).mockReset().mockReturnValue(stopShortcuts);
  stopShortcuts.mockClear();
  vi.stubGlobal('Notification', { permission: 'granted' });
  now = vi.spyOn(performance, 'now').mockReturnValue(100_000);
  useSettingsStore.setState({
    surface: 'idle',
    windowMode: 'bar',
    onboarded: true,
    permissions: {},
    run: null,
    dictationError: null,
    dictationStage: null,
  });
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  setCurrentLanguage('en');
});

function lastPrepare() {
  const prepares = invoke.mock.calls.filter(([command]) => command === 'prepare_main_window');
  return prepares[prepares.length - 1]?.[1];
}

/** Renders the main root and waits for its listeners and its first show. */
async function renderMain() {
  const view = render(<MainRoot />);
  await waitFor(() => {
    for (const event of EVENTS) expect(listenerCount(event)).toBe(1);
    expect(lastPrepare()).toBeDefined();
  });
  return view;
}

describe('start', () => {
  test('registers the shortcuts before the capture preload, sends the tray labels and listens', async () => {
    await renderMain();

    const order = (mock: { mock: { invocationCallOrder: number[] } }) => mock.mock.invocationCallOrder[0];
    expect(order(vi.mocked(registerShortcuts))).toBeLessThan(order(vi.mocked(preloadCaptureModule)));
    expect(invoke).toHaveBeenCalledWith('set_tray_labels', { showLabel: 'Show Parlex', quitLabel: 'Quit Parlex', tooltip: 'Parlex' });
  });

  test.each([
    [false, 'onboarding', { focus: true, surface: 'onboarding' }, 'Welcome to Parlex'],
    [true, 'idle', { focus: true, surface: 'idle' }, 'Speak. Command. Keep moving.'],
  ])('onboarded %s: reads the permissions and shows %s with focus', async (onboarded, surface, prepare, text) => {
    useSettingsStore.setState({ onboarded });
    await renderMain();

    expect(useSettingsStore.getState()).toMatchObject({ surface, windowMode: 'expanded' });
    expect(lastPrepare()).toEqual(prepare);
    await waitFor(() => expect(useSettingsStore.getState().permissions).toMatchObject(PERMISSIONS));
    expect(await screen.findByText(text)).toBeTruthy();
  });

  test.each([
    [true, ['present_presence_bar'], { surface: 'idle', windowMode: 'bar' }],
    [false, ['prepare_main_window'], { surface: 'onboarding', windowMode: 'expanded' }],
  ])('a start in the background, onboarded %s: %s, never both', async (onboarded, shown, state) => {
    useSettingsStore.setState({ onboarded });
    invoke.mockImplementation(async (command) => {
      if (command === 'check_all_permissions') return PERMISSIONS;
      return command === 'take_background_start' ? true : null;
    });
    render(<MainRoot />);

    await waitFor(() => expect(commandNames()).toContain(shown[0]));
    const windowCommands = commandNames().filter((name) => name === 'present_presence_bar' || name === 'prepare_main_window');
    expect(windowCommands).toEqual(shown);
    expect(useSettingsStore.getState()).toMatchObject(state);
  });

  test('finishing onboarding reads the permissions again and shows the dashboard', async () => {
    useSettingsStore.setState({ onboarded: false });
    await renderMain();
    clearCalls();

    fireEvent.click(screen.getByRole('button', { name: 'Skip for now' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Skip this step' }));

    await waitFor(() => expect(lastPrepare()).toEqual({ focus: true, surface: 'idle' }));
    expect(commandNames()).toContain('check_all_permissions');
    expect(useSettingsStore.getState()).toMatchObject({ onboarded: true, surface: 'idle' });
  });

  test('tray labels are sent again at once when the interface language changes', async () => {
    await renderMain();
    clearCalls();

    act(() => setCurrentLanguage('fr'));

    expect(invoke).toHaveBeenCalledWith('set_tray_labels', {
      showLabel: 'Afficher Parlex',
      quitLabel: 'Quitter Parlex',
      tooltip: 'Parlex',
    });
  });
});

describe('events', () => {
  test('after duvodada-show a focus loss within 900 ms leaves the dashboard open, a later one collapses it', async () => {
    await renderMain();
    act(() => useSettingsStore.setState({ surface: 'palette' }));
    clearCalls();

    now.mockReturnValue(200_000);
    act(() => sendNativeEvent('duvodada-show'));
    await waitFor(() => expect(lastPrepare()).toEqual({ focus: true, surface: 'idle' }));
    expect(useSettingsStore.getState().surface).toBe('idle');

    now.mockReturnValue(200_899);
    act(() => sendNativeEvent('window-focus', false));
    expect(commandNames()).not.toContain('present_presence_bar');

    now.mockReturnValue(200_900);
    act(() => sendNativeEvent('window-focus', true));
    expect(commandNames()).not.toContain('present_presence_bar');
    await act(async () => sendNativeEvent('window-focus', false));
    expect(commandNames()).toContain('present_presence_bar');
    expect(useSettingsStore.getState()).toMatchObject({ surface: 'idle', windowMode: 'bar' });
  });

  test('duvodada-collapse returns to the dashboard surface with only the bar out', async () => {
    await renderMain();
    act(() => useSettingsStore.setState({ surface: 'result', windowMode: 'expanded' }));

    await act(async () => sendNativeEvent('duvodada-collapse'));

    expect(useSettingsStore.getState()).toMatchObject({ surface: 'idle', windowMode: 'bar' });
  });

  test('dictation-stop stops the dictation; dictation-dismiss clears the error and collapses the HUD', async () => {
    await renderMain();
    act(() => useSettingsStore.setState({ surface: 'dictation', windowMode: 'bar', dictationError: 'Too short' }));
    clearCalls();

    act(() => sendNativeEvent('dictation-stop'));
    expect(stopDictation).toHaveBeenCalledTimes(1);

    act(() => sendNativeEvent('dictation-dismiss'));
    expect(useSettingsStore.getState()).toMatchObject({ surface: 'idle', dictationError: null });
    await waitFor(() => expect(commandNames()).toEqual(['collapse_dictation_hud']));
  });

  test('dictation-open-providers clears the error and opens the dashboard on the Providers page', async () => {
    await renderMain();
    act(() => useSettingsStore.setState({ surface: 'dictation', windowMode: 'bar', dictationError: 'No AI service.', dashboardTab: 'home' }));
    clearCalls();

    act(() => sendNativeEvent('dictation-open-providers'));

    await waitFor(() => expect(commandNames()).toEqual(['collapse_dictation_hud', 'open_main_dashboard']));
    expect(useSettingsStore.getState()).toMatchObject({ dictationError: null, dashboardTab: 'providers' });
  });
});

describe('window', () => {
  test('the window follows the surface while out, except for the progress pill and a dictation', async () => {
    await renderMain();
    clearCalls();

    act(() => useSettingsStore.setState({ surface: 'palette' }));
    await waitFor(() => expect(callsOf('prepare_main_window')).toEqual([{ focus: false, surface: 'palette' }]));
    clearCalls();

    for (const surface of ['processing', 'dictation'] as const) {
      act(() => useSettingsStore.setState({ surface }));
      await act(async () => {});
      expect(callsOf('prepare_main_window')).toEqual([]);
    }
  });

  test('Escape hides the dashboard unless a view has claimed it', async () => {
    await renderMain();
    clearCalls();

    const claimed = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true });
    claimed.preventDefault();
    act(() => void window.dispatchEvent(claimed));
    expect(commandNames()).toEqual([]);

    await act(async () => void fireEvent.keyDown(window, { key: 'Escape' }));
    expect(commandNames()).toEqual(['present_presence_bar']);
  });

  test('the dashboard card hides to the bar; with only the bar out nothing is drawn', async () => {
    await renderMain();
    clearCalls();

    fireEvent.click(screen.getByRole('button', { name: 'Hide to tray' }));

    expect(commandNames()).toEqual(['present_presence_bar']);
    await waitFor(() => expect(screen.queryByText('Speak. Command. Keep moving.')).toBeNull());
  });

  test('unmounting removes every listener and ends the duties', async () => {
    const { unmount } = await renderMain();
    clearCalls();

    unmount();

    for (const event of EVENTS) expect(listenerCount(event)).toBe(0);
    expect(stopShortcuts).toHaveBeenCalledTimes(1);
    setCurrentLanguage('es');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(commandNames()).toEqual([]);
  });
});
