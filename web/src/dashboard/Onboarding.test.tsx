import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { invoke, resetFakeHost } from '../app/fakeHost';
import { BackendError } from '../dictation/backendFetch';
import type { PermissionMap } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { Onboarding } from './Onboarding';
import { PermissionsPage } from './pages/PermissionsPage';

vi.mock('./MicTestPanel', () => ({ MicTestPanel: () => null }));
vi.mock('../dictation/aiBackend', async (actual) => ({ ...(await actual<object>()), readAiStatus: vi.fn() }));

const { readAiStatus } = await import('../dictation/aiBackend');

MotionGlobalConfig.skipAnimations = true;

const ALL = { accessibility: 'granted', input_monitoring: 'granted', microphone: 'granted', notifications: 'granted' } as const;
const CONNECTED = {
  configured: true,
  host: 'api.openai.com',
  transcribeModel: 'whisper-1',
  chatModel: 'gpt-4o-mini',
  lastCallSucceeded: null,
  settingsProblem: null,
};

/** The host answers `check` for checks and `request` for requests. */
function host(check: Record<string, string> | Error, request: string | Error = 'granted') {
  invoke.mockImplementation(async (command: string, args?: Record<string, unknown>) => {
    if (command === 'request_permission') {
      if (request instanceof Error) throw request;
      return request;
    }
    if (check instanceof Error) throw check;
    if (command === 'check_all_permissions') return check;
    return check[args!.kind as string];
  });
}

beforeEach(() => {
  resetFakeHost();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.stubGlobal('Notification', { permission: 'default', requestPermission: async () => 'default' });
  vi.stubGlobal('navigator', { ...navigator, mediaDevices: { enumerateDevices: async () => [{ kind: 'audioinput' }] } });
  useSettingsStore.setState({ permissions: {}, onboarded: false, surface: 'onboarding' });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const row = (title: string) => screen.getByRole('listitem', { name: title });
const getStarted = () => screen.getByRole('button', { name: 'Get started' }) as HTMLButtonElement;

describe('onboarding', () => {
  test.each([
    ['nothing read yet', {}, true],
    ['every kind granted', ALL, false],
    ['only the optional notifications missing', { ...ALL, notifications: 'not_determined' }, false],
    ['the microphone missing', { ...ALL, microphone: 'not_determined' }, true],
    ['accessibility denied', { ...ALL, accessibility: 'denied' }, true],
  ])('with %s, Get started is disabled: %s', (_name, permissions, disabled) => {
    useSettingsStore.setState({ permissions: permissions as PermissionMap });
    render(<Onboarding />);
    expect(getStarted().disabled).toBe(disabled);
  });

  test('rows in order with their tags; a granted row shows Granted, the others Grant and where to look', () => {
    useSettingsStore.setState({ permissions: { ...ALL, microphone: 'not_determined' } });
    render(<Onboarding />);
    const titles = screen.getAllByRole('listitem').map((item) => item.getAttribute('aria-label'));
    expect(titles).toEqual(['Accessibility', 'Global shortcuts', 'Microphone', 'Notifications']);
    expect(within(row('Notifications')).getByText('Optional')).toBeTruthy();
    expect(within(row('Accessibility')).getByText('Granted')).toBeTruthy();
    expect(within(row('Microphone')).getByRole('button', { name: 'Grant' })).toBeTruthy();
    expect(within(row('Microphone')).getByText(/No microphone was found/)).toBeTruthy();
  });

  test.each(['Skip for now', 'Get started'])('%s leads on to the AI service step, with the focus', async (name) => {
    vi.mocked(readAiStatus).mockRejectedValue(new BackendError('unreachable', 'unreachable'));
    useSettingsStore.setState({ permissions: ALL });
    render(<Onboarding />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name })));
    const step = screen.getByRole('region', { name: 'Connect an AI service' });
    expect(document.activeElement).toBe(step);
    expect(useSettingsStore.getState()).toMatchObject({ onboarded: false, surface: 'onboarding' });
  });

  test.each([
    ['Skip this step', 'not running', new BackendError('unreachable', 'unreachable')],
    ['Done', 'connected', CONNECTED],
  ])('on the AI service step, %s finishes onboarding for good (the service %s)', async (name, _state, answer) => {
    if (answer instanceof Error) vi.mocked(readAiStatus).mockRejectedValue(answer);
    else vi.mocked(readAiStatus).mockResolvedValue(answer);
    useSettingsStore.setState({ permissions: ALL });
    render(<Onboarding />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Get started' })));
    const done = screen.getByRole('button', { name: 'Done' }) as HTMLButtonElement;
    expect(done.disabled).toBe(!(answer === CONNECTED));
    fireEvent.click(screen.getByRole('button', { name }));
    expect(useSettingsStore.getState()).toMatchObject({ onboarded: true, surface: 'idle' });
    expect(JSON.parse(localStorage.getItem('orvik-app-v1')!).state.onboarded).toBe(true);
  });
});

describe('granting', () => {
  test('a grant stores the request at once and the check 800 ms later', async () => {
    host({ ...ALL, accessibility: 'not_determined' }, 'granted');
    render(<Onboarding />);
    await act(async () => fireEvent.click(within(row('Accessibility')).getByRole('button', { name: 'Grant' })));
    expect(useSettingsStore.getState().permissions.accessibility).toBe('granted');
    await act(async () => vi.advanceTimersByTime(799));
    expect(useSettingsStore.getState().permissions.accessibility).toBe('granted');
    await act(async () => vi.advanceTimersByTime(1));
    expect(useSettingsStore.getState().permissions.accessibility).toBe('not_determined');
  });

  test('a failed request shows as denied with a warning until the check says otherwise; a failed check keeps it', async () => {
    host(new Error('bridge down'), new Error('bridge down'));
    render(<PermissionsPage />);
    await act(async () => fireEvent.click(within(row('Accessibility')).getByRole('button', { name: 'Grant' })));
    expect(within(row('Accessibility')).getByRole('img', { name: 'Denied' })).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(800));
    expect(useSettingsStore.getState().permissions.accessibility).toBe('denied');

    host({ ...ALL });
    await act(async () => fireEvent.click(within(row('Accessibility')).getByRole('button', { name: 'Grant' })));
    await act(async () => vi.advanceTimersByTime(800));
    expect(within(row('Accessibility')).getByText('Granted')).toBeTruthy();
  });
});

describe('permissions page', () => {
  test('reads every status when it opens; a failed read keeps the statuses shown', async () => {
    vi.stubGlobal('Notification', { permission: 'granted' });
    host(ALL);
    await act(async () => {
      render(<PermissionsPage />);
    });
    expect(useSettingsStore.getState().permissions).toEqual(ALL);
    cleanup();

    host(new Error('bridge down'));
    await act(async () => {
      render(<PermissionsPage />);
    });
    expect(useSettingsStore.getState().permissions).toEqual(ALL);
    expect(screen.getAllByText('Granted')).toHaveLength(4);
  });
});
