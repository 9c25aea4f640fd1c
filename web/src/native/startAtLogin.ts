// Starting Parlex at login: the host reads and writes the user's autostart entry.
import { invoke } from './bridge';

export interface StartAtLogin {
  /** Whether the desktop starts Parlex at login; null when the entry is there but cannot be read. */
  enabled: boolean | null;
  /** The entry's path. */
  file: string;
}

/** The state of the entry on disk now. */
export function readStartAtLogin(): Promise<StartAtLogin> {
  return invoke<StartAtLogin>('get_start_at_login');
}

/** Writes or removes the entry; resolves with the state read back, rejects when it cannot be changed. */
export function writeStartAtLogin(enabled: boolean): Promise<StartAtLogin> {
  return invoke<StartAtLogin>('set_start_at_login', { enabled });
}
