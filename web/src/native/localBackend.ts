// The local AI backend as a service of the desktop session: the host says whether this Parlex uses
// it, what runs it (the user's systemd manager, or Parlex itself where none answers), whether it
// starts at login, and starts it or opens its settings file's folder.
import { invoke } from './bridge';

export type LocalBackend =
  | { local: false }
  | {
      local: true;
      manager: 'systemd' | 'parlex';
      /** null when the host cannot tell. */
      atLogin: boolean | null;
      /** Whether the user manager runs it; null where Parlex runs it (the backend's answer tells). */
      active: boolean | null;
      /** The settings file, with the home folder as "~". */
      settingsFile: string;
    };

export function readLocalBackend(): Promise<LocalBackend> {
  return invoke<LocalBackend>('get_local_backend');
}

/** Turns the start at login on (starting the backend now too) or off; resolves with the state read back. */
export function setLocalBackendAtLogin(enabled: boolean): Promise<LocalBackend> {
  return invoke<LocalBackend>('set_local_backend_at_login', { enabled });
}

export function startLocalBackend(): Promise<LocalBackend> {
  return invoke<LocalBackend>('start_local_backend');
}

/** Opens the folder of the settings file in the desktop's file manager, making the file when missing. */
export function openLocalBackendSettings(): Promise<LocalBackend> {
  return invoke<LocalBackend>('open_local_backend_settings');
}
