import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { commandNames, invoke, resetFakeHost } from '../app/fakeHost';
import type { AiStatus } from '../dictation/aiBackend';
import { BackendError } from '../dictation/backendFetch';
import { setCurrentLanguage } from '../locales/i18n';
import type { LocalBackend } from '../native/localBackend';
import { AiServiceStatus, START_POLLS, START_POLL_MS } from './AiServiceStatus';

vi.mock('../dictation/aiBackend', async (actual) => ({ ...(await actual<object>()), readAiStatus: vi.fn() }));

const { readAiStatus } = await import('../dictation/aiBackend');

const CONNECTED: AiStatus = {
  configured: true,
  host: 'api.openai.com',
  transcribeModel: 'whisper-1',
  chatModel: 'gpt-4o-mini',
  lastCallSucceeded: null,
  settingsProblem: null,
};
const UNCONFIGURED: AiStatus = { ...CONNECTED, configured: false };
const LOCAL: LocalBackend = { local: true, manager: 'parlex', atLogin: false, active: null, settingsFile: '~/.config/parlex/backend.ini' };
const HOSTED: LocalBackend = { local: false };
const UNREACHABLE = new BackendError('Could not reach the AI backend.', 'unreachable');

type Answer = AiStatus | Error;

/** The backend answers the statuses in turn (the last one for good); the host answers for the local backend. */
function backend(answers: Answer[], local: LocalBackend = LOCAL, host: Record<string, () => unknown> = {}) {
  const queue = [...answers];
  vi.mocked(readAiStatus).mockImplementation(async () => {
    const answer = queue.length > 1 ? queue.shift()! : queue[0];
    if (answer instanceof Error) throw answer;
    return answer;
  });
  invoke.mockImplementation(async (command: string) => {
    if (host[command]) return host[command]();
    return local;
  });
}

async function show() {
  await act(async () => {
    render(<AiServiceStatus />);
  });
}

const statusText = () => screen.getByRole('status').textContent;
const buttons = () =>
  within(screen.getByRole('region', { name: 'AI service' }))
    .queryAllByRole('button')
    .map((button) => button.textContent);
const loginSwitch = () => screen.queryByRole('switch', { name: 'Run the local AI backend at login' }) as HTMLButtonElement | null;

beforeEach(() => {
  resetFakeHost();
  vi.mocked(readAiStatus).mockReset();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  act(() => setCurrentLanguage('en'));
});

describe('what the panel says', () => {
  test.each([
    ['local, connected', [CONNECTED], LOCAL, 'Connected to api.openai.com — whisper-1, gpt-4o-mini', ['Check connection'], true],
    [
      'local, no service',
      [UNCONFIGURED],
      LOCAL,
      'No AI service configured: add your key to ~/.config/parlex/backend.ini, then press Check again',
      ['Open folder', 'Check again'],
      true,
    ],
    ['local, not answering', [UNREACHABLE], LOCAL, 'The backend is not running', ['Start'], true],
    [
      'hosted, no service',
      [UNCONFIGURED],
      HOSTED,
      'No AI service configured on the AI backend: set OPENAI_API_KEY on its deployment, then press Check again',
      ['Check again'],
      false,
    ],
    ['hosted, not answering', [UNREACHABLE], HOSTED, 'The AI backend does not answer. Check the connection, then press Check again', ['Check again'], false],
    [
      'an answer that is no status',
      [new Error('Unknown action "ai:status"')],
      LOCAL,
      'The AI backend did not say how it is set up. It may be an older version: update it, then press Check again',
      ['Check again'],
      true,
    ],
  ] as const)('%s', async (_name, answers, local, text, shownButtons, withSwitch) => {
    backend([...answers], local);
    await show();
    expect(statusText()).toBe(text);
    expect(buttons()).toEqual(shownButtons);
    expect(loginSwitch() !== null).toBe(withSwitch);
  });

  test('a settings file that cannot be used says why; a failed last call says so', async () => {
    backend([{ ...UNCONFIGURED, settingsProblem: 'line 2 names an unknown setting "api-key"' }]);
    await show();
    expect(screen.getByText('The settings file cannot be used: line 2 names an unknown setting "api-key"')).toBeTruthy();
    cleanup();

    backend([{ ...CONNECTED, lastCallSucceeded: false }]);
    await show();
    expect(screen.getByText('The last call to the AI service failed. Check connection tells why.')).toBeTruthy();
  });

  test('French', async () => {
    act(() => setCurrentLanguage('fr'));
    backend([UNCONFIGURED]);
    await show();
    expect(statusText()).toBe(
      "Aucun service d'IA configuré : ajoutez votre clé dans ~/.config/parlex/backend.ini, puis appuyez sur Vérifier à nouveau",
    );
  });

  test('the status is read again when the window gets the focus back', async () => {
    backend([UNCONFIGURED, CONNECTED]);
    await show();
    await act(async () => window.dispatchEvent(new Event('focus')));
    expect(statusText()).toBe('Connected to api.openai.com — whisper-1, gpt-4o-mini');
  });
});

describe('starting the local backend', () => {
  test('Start asks the host, then waits until the backend answers', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    backend([UNREACHABLE, UNREACHABLE, UNREACHABLE, UNCONFIGURED]);
    await show();

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Start' })));
    expect(buttons()).toEqual(['Starting…']);
    await act(() => vi.advanceTimersByTimeAsync(2 * START_POLL_MS));

    expect(commandNames()).toContain('start_local_backend');
    expect(statusText()).toBe('No AI service configured: add your key to ~/.config/parlex/backend.ini, then press Check again');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  test('a backend that never answers is reported as not started', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    backend([UNREACHABLE]);
    await show();

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Start' })));
    await act(() => vi.advanceTimersByTimeAsync(START_POLLS * START_POLL_MS));

    expect(statusText()).toBe('The backend is not running');
    expect(screen.getByRole('alert').textContent).toBe('The local AI backend did not start.');
    expect(buttons()).toEqual(['Start']);
  });

  test('the switch turns the start at login on and starts the backend; a refusal is said', async () => {
    backend([UNREACHABLE, CONNECTED], LOCAL, { set_local_backend_at_login: () => ({ ...LOCAL, atLogin: true }) });
    await show();
    expect(loginSwitch()!.getAttribute('aria-checked')).toBe('false');

    await act(async () => fireEvent.click(loginSwitch()!));

    expect(invoke).toHaveBeenCalledWith('set_local_backend_at_login', { enabled: true });
    expect(loginSwitch()!.getAttribute('aria-checked')).toBe('true');
    expect(statusText()).toBe('Connected to api.openai.com — whisper-1, gpt-4o-mini');
    cleanup();

    backend([UNREACHABLE], LOCAL, {
      set_local_backend_at_login: () => {
        throw new Error('the user manager did not change parlex-backend.service');
      },
    });
    await show();
    await act(async () => fireEvent.click(loginSwitch()!));
    expect(screen.getByRole('alert').textContent).toBe('The start at login could not be changed.');
    expect(loginSwitch()!.getAttribute('aria-checked')).toBe('false');
  });

  test('Open folder asks the host; a folder that cannot be opened names the file', async () => {
    backend([UNCONFIGURED], LOCAL, {
      open_local_backend_settings: () => {
        throw new Error('no program opens folders on this desktop');
      },
    });
    await show();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Open folder' })));
    expect(commandNames()).toContain('open_local_backend_settings');
    expect(screen.getByRole('alert').textContent).toBe(
      'The folder could not be opened. The settings are in ~/.config/parlex/backend.ini.',
    );
  });
});

describe('checking the connection', () => {
  test.each([
    [{ ok: true, problem: null, httpStatus: null }, 'The AI service answered: the connection works.'],
    [{ ok: false, problem: 'unauthorized', httpStatus: 401 }, 'The AI service refused the key (HTTP 401).'],
    [{ ok: false, problem: 'notFound', httpStatus: 404 }, 'The AI service does not know this address or model (HTTP 404).'],
    [{ ok: false, problem: 'serviceFailed', httpStatus: 503 }, 'The AI service failed (HTTP 503).'],
    [{ ok: false, problem: 'timedOut', httpStatus: null }, 'The AI service did not answer in time.'],
    [{ ok: false, problem: 'somethingNew', httpStatus: null }, 'The connection check failed.'],
  ])('%j: "%s"', async (check, text) => {
    backend([CONNECTED, { ...CONNECTED, lastCallSucceeded: check.ok, check }]);
    await show();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Check connection' })));
    expect(vi.mocked(readAiStatus)).toHaveBeenLastCalledWith({ check: true });
    expect(screen.getByText(text)).toBeTruthy();
  });
});
