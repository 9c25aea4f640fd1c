// The local AI backend as a service of the desktop session: the host says whether this Parlex uses
// it, what runs it (the user's systemd manager, or Parlex itself where none answers), whether it
// starts at login, and starts it or opens its settings file's folder.
import { call, type CallResult } from './host';

/**
 * `{ local: false }` for a hosted backend; else what runs it, whether it starts at login (null when
 * the host cannot tell), whether the user manager runs it (null where Parlex runs it: the backend's
 * answer tells), and the settings file with the home folder as "~".
 */
export type LocalBackend = CallResult<'get_local_backend'>;

export function readLocalBackend(): Promise<LocalBackend> {
  return call('get_local_backend');
}

/** Turns the start at login on (starting the backend now too) or off; resolves with the state read back. */
export function setLocalBackendAtLogin(enabled: boolean): Promise<LocalBackend> {
  return call('set_local_backend_at_login', { enabled });
}

export function startLocalBackend(): Promise<LocalBackend> {
  return call('start_local_backend');
}

/** Opens the folder of the settings file in the desktop's file manager, making the file when missing. */
export function openLocalBackendSettings(): Promise<LocalBackend> {
  return call('open_local_backend_settings');
}
