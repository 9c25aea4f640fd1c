import { invoke } from './bridge';
import { checkAllPermissions, checkPermission, requestPermission } from './permissions';

vi.mock('./bridge', () => ({ invoke: vi.fn() }));

const native = vi.mocked(invoke);

function installNotifications(state: NotificationPermission, answer: NotificationPermission = 'default') {
  const requestPermission = vi.fn(async () => answer);
  vi.stubGlobal('Notification', { permission: state, requestPermission });
  return requestPermission;
}

const ALL_GRANTED = {
  accessibility: 'granted',
  input_monitoring: 'granted',
  microphone: 'granted',
  notifications: 'granted',
};

beforeEach(() => {
  native.mockReset();
});

afterEach(() => vi.unstubAllGlobals());

describe('checkAllPermissions', () => {
  test.each([
    ['granted', 'granted'],
    ['default', 'not_determined'],
    ['denied', 'not_determined'],
  ] as const)('notification state %s shows as %s, other kinds from the host', async (state, status) => {
    installNotifications(state);
    native.mockResolvedValue(ALL_GRANTED);

    await expect(checkAllPermissions()).resolves.toEqual({ ...ALL_GRANTED, notifications: status });
    expect(native).toHaveBeenCalledWith('check_all_permissions');
  });

  test('a failed native check rejects', async () => {
    installNotifications('granted');
    native.mockRejectedValue(new Error('bridge down'));
    await expect(checkAllPermissions()).rejects.toThrow('bridge down');
  });

  test('a failed notification question rejects', async () => {
    vi.stubGlobal('Notification', undefined);
    native.mockResolvedValue(ALL_GRANTED);
    await expect(checkAllPermissions()).rejects.toBeInstanceOf(Error);
  });
});

describe('checkPermission', () => {
  test('asks the host for an operating-system kind', async () => {
    native.mockResolvedValue('granted');
    await expect(checkPermission('microphone')).resolves.toBe('granted');
    expect(native).toHaveBeenCalledWith('check_permission', { kind: 'microphone' });
  });

  test('answers notifications from the page without the host', async () => {
    installNotifications('denied');
    await expect(checkPermission('notifications')).resolves.toBe('not_determined');
    expect(native).not.toHaveBeenCalled();
  });

  test('passes a native failure on', async () => {
    native.mockRejectedValue(new Error('bridge down'));
    await expect(checkPermission('accessibility')).rejects.toThrow('bridge down');
  });
});

describe('requestPermission', () => {
  test.each([
    ['answered', 'granted', () => native.mockResolvedValue('granted')],
    ['rejected', 'denied', () => native.mockRejectedValue(new Error('bridge down'))],
  ])('a native request %s gives %s', async (_name, status, answer) => {
    answer();
    await expect(requestPermission('accessibility')).resolves.toBe(status);
    expect(native).toHaveBeenCalledWith('request_permission', { kind: 'accessibility' });
  });

  test.each([
    ['default', 'granted', 'granted'],
    ['denied', 'denied', 'denied'],
    ['default', 'default', 'not_determined'],
  ] as const)('notifications with state %s and answer %s give %s', async (state, answer, status) => {
    installNotifications(state, answer);
    await expect(requestPermission('notifications')).resolves.toBe(status);
    expect(native).not.toHaveBeenCalled();
  });
});
