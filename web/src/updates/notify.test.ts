import { checkNotificationPermission, notify, requestNotificationPermission } from './notify';

type Answer = NotificationPermission | Error;

/** A stand-in for the page's Notification API: its state, the user's answer, what was shown. */
function installNotifications(state: NotificationPermission, answer: Answer = 'default', failShow = false) {
  const shown: { title: string; body?: string; instance: { onerror: (() => void) | null } }[] = [];
  const requestPermission = vi.fn(async () => {
    if (answer instanceof Error) throw answer;
    return answer;
  });
  class FakeNotification {
    static permission = state;
    static requestPermission = requestPermission;
    onerror: (() => void) | null = null;
    constructor(title: string, options?: NotificationOptions) {
      if (failShow) throw new TypeError('Illegal constructor');
      shown.push({ title, body: options?.body, instance: this });
    }
  }
  vi.stubGlobal('Notification', FakeNotification);
  return { shown, requestPermission };
}

let warn: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const WARNING = 'Copied: Command result copied to the clipboard.';

describe('notify', () => {
  test.each([
    ['already granted', 'granted', 'default', false],
    ['granted on request', 'default', 'granted', true],
  ] as const)('%s: shows the notification', async (_name, state, answer, asks) => {
    const { shown, requestPermission } = installNotifications(state, answer);

    await notify('Copied', 'Command result copied to the clipboard.');

    expect(shown.map(({ title, body }) => ({ title, body }))).toEqual([
      { title: 'Copied', body: 'Command result copied to the clipboard.' },
    ]);
    expect(requestPermission).toHaveBeenCalledTimes(asks ? 1 : 0);
    expect(warn).not.toHaveBeenCalled();
  });

  test.each([
    ['refused on request', 'default', 'denied'],
    ['request left undecided', 'default', 'default'],
    ['blocked before', 'denied', 'denied'],
    ['request fails', 'default', new Error('no permission service')],
  ] as const)('%s: warns on the console instead', async (_name, state, answer) => {
    const { shown } = installNotifications(state, answer);

    await expect(notify('Copied', 'Command result copied to the clipboard.')).resolves.toBeUndefined();

    expect(shown).toEqual([]);
    expect(warn).toHaveBeenCalledWith(WARNING);
  });

  test('a notification that cannot be created warns instead', async () => {
    installNotifications('granted', 'granted', true);
    await notify('Copied', 'Command result copied to the clipboard.');
    expect(warn).toHaveBeenCalledWith(WARNING);
  });

  test('a notification that fails to show warns', async () => {
    const { shown } = installNotifications('granted');
    await notify('Copied', 'Command result copied to the clipboard.');
    expect(warn).not.toHaveBeenCalled();

    shown[0].instance.onerror?.();
    expect(warn).toHaveBeenCalledWith(WARNING);
  });

  test('without a notification API it warns', async () => {
    vi.stubGlobal('Notification', undefined);
    await notify('Dictation failed', 'Dictation failed.');
    expect(warn).toHaveBeenCalledWith('Dictation failed: Dictation failed.');
  });
});

describe('notification permission', () => {
  test.each([
    ['granted', 'granted'],
    ['default', 'not_determined'],
    ['denied', 'not_determined'],
  ] as const)('check with state %s gives %s, asking nobody', async (state, status) => {
    const { requestPermission } = installNotifications(state);
    await expect(checkNotificationPermission()).resolves.toBe(status);
    expect(requestPermission).not.toHaveBeenCalled();
  });

  test('check rejects when the API is missing', async () => {
    vi.stubGlobal('Notification', undefined);
    await expect(checkNotificationPermission()).rejects.toBeInstanceOf(Error);
  });

  test.each([
    ['granted', 'default', 'granted'],
    ['default', 'granted', 'granted'],
    ['default', 'denied', 'denied'],
    ['default', 'default', 'not_determined'],
    ['denied', 'denied', 'denied'],
    ['default', new Error('request failed'), 'denied'],
  ] as const)('request with state %s and answer %s gives %s', async (state, answer, status) => {
    installNotifications(state, answer);
    await expect(requestNotificationPermission()).resolves.toBe(status);
  });

  test('request without the API gives denied', async () => {
    vi.stubGlobal('Notification', undefined);
    await expect(requestNotificationPermission()).resolves.toBe('denied');
  });
});
