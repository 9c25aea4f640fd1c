import { invoke, resetFakeHost } from '../app/fakeHost';
import { checkAllPermissions, checkPermission, requestPermission } from './permissions';

const native = invoke;

function installNotifications(state: NotificationPermission, answer: NotificationPermission = 'default') {
  const requestPermission = vi.fn(async () => answer);
  vi.stubGlobal('Notification', { permission: state, requestPermission });
  return requestPermission;
}

function installDevices(kinds: MediaDeviceKind[] | Error) {
  const enumerateDevices = vi.fn(async () => {
    if (kinds instanceof Error) throw kinds;
    return kinds.map((kind) => ({ kind }));
  });
  vi.stubGlobal('navigator', { ...navigator, mediaDevices: { enumerateDevices } });
}

/** The host's answers: the map for check all, one status per kind for check and request. */
function hostAnswers(statuses: Record<string, string>) {
  native.mockImplementation(async (command, args) => {
    if (command === 'check_all_permissions') return statuses;
    return statuses[(args as { kind: string }).kind];
  });
}

const ALL_GRANTED = {
  accessibility: 'granted',
  input_monitoring: 'granted',
  microphone: 'granted',
  notifications: 'granted',
};

beforeEach(() => {
  resetFakeHost();
  installDevices(['audioinput', 'audiooutput']);
});

afterEach(() => vi.unstubAllGlobals());

describe('checkAllPermissions', () => {
  test.each([
    ['granted', 'granted', 'granted'],
    ['granted', 'not_determined', 'not_determined'],
    ['default', 'granted', 'not_determined'],
    ['denied', 'granted', 'not_determined'],
  ] as const)(
    'page notification state %s with the host service %s shows as %s',
    async (state, service, status) => {
      installNotifications(state);
      hostAnswers({ ...ALL_GRANTED, notifications: service });
      await expect(checkAllPermissions()).resolves.toEqual({ ...ALL_GRANTED, notifications: status });
    },
  );

  test.each([
    ['a capture device', ['audioinput'], 'granted', 'granted'],
    ['only outputs', ['audiooutput', 'videoinput'], 'granted', 'not_determined'],
    ['a failed device look', new Error('gone'), 'granted', 'not_determined'],
    ['capture refused by the host', ['audioinput'], 'not_determined', 'not_determined'],
  ] as const)('microphone with %s shows as %s', async (_name, devices, host, status) => {
    installNotifications('granted');
    installDevices(devices instanceof Error ? devices : [...devices]);
    hostAnswers({ ...ALL_GRANTED, microphone: host });
    expect((await checkAllPermissions()).microphone).toBe(status);
  });

  test('a failed host check rejects', async () => {
    installNotifications('granted');
    native.mockRejectedValue(new Error('bridge down'));
    await expect(checkAllPermissions()).rejects.toThrow('bridge down');
  });

  test('a failed notification question rejects', async () => {
    vi.stubGlobal('Notification', undefined);
    hostAnswers(ALL_GRANTED);
    await expect(checkAllPermissions()).rejects.toBeInstanceOf(Error);
  });
});

describe('checkPermission', () => {
  test('asks the host for an operating-system kind', async () => {
    native.mockResolvedValue('granted');
    await expect(checkPermission('accessibility')).resolves.toBe('granted');
    expect(native).toHaveBeenCalledWith('check_permission', { kind: 'accessibility' });
  });

  test('the microphone needs a capture device as well', async () => {
    native.mockResolvedValue('granted');
    installDevices([]);
    await expect(checkPermission('microphone')).resolves.toBe('not_determined');
  });

  test('notifications not allowed by the page are not determined without asking the host', async () => {
    installNotifications('denied');
    await expect(checkPermission('notifications')).resolves.toBe('not_determined');
    expect(native).not.toHaveBeenCalled();
  });

  test('notifications allowed by the page need the desktop service', async () => {
    installNotifications('granted');
    native.mockResolvedValue('not_determined');
    await expect(checkPermission('notifications')).resolves.toBe('not_determined');
    expect(native).toHaveBeenCalledWith('check_permission', { kind: 'notifications' });
  });

  test('passes a host failure on', async () => {
    native.mockRejectedValue(new Error('bridge down'));
    await expect(checkPermission('accessibility')).rejects.toThrow('bridge down');
  });
});

describe('requestPermission', () => {
  test.each([
    ['answered', 'granted', () => native.mockResolvedValue('granted')],
    ['rejected', 'denied', () => native.mockRejectedValue(new Error('bridge down'))],
  ])('a host request %s gives %s', async (_name, status, answer) => {
    answer();
    await expect(requestPermission('accessibility')).resolves.toBe(status);
    expect(native).toHaveBeenCalledWith('request_permission', { kind: 'accessibility' });
  });

  test('a microphone request without a capture device is not determined', async () => {
    native.mockResolvedValue('granted');
    installDevices(['audiooutput']);
    await expect(requestPermission('microphone')).resolves.toBe('not_determined');
  });

  test.each([
    ['default', 'granted', 'granted', 'granted'],
    ['default', 'granted', 'not_determined', 'not_determined'],
    ['denied', 'denied', 'granted', 'denied'],
    ['default', 'default', 'granted', 'not_determined'],
  ] as const)(
    'notifications with state %s, answer %s and the service %s give %s',
    async (state, answer, service, status) => {
      installNotifications(state, answer);
      native.mockResolvedValue(service);
      await expect(requestPermission('notifications')).resolves.toBe(status);
    },
  );

  test('a failed service question after an allowed notification request gives denied', async () => {
    installNotifications('granted');
    native.mockRejectedValue(new Error('bridge down'));
    await expect(requestPermission('notifications')).resolves.toBe('denied');
  });
});
