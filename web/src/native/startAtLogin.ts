// Starting Parlex at login: the host reads and writes the user's autostart entry.
import { call } from './host';
import type { StartAtLogin } from './hostApi';

export type { StartAtLogin } from './hostApi';

/** The state of the entry on disk now. */
export function readStartAtLogin(): Promise<StartAtLogin> {
  return call('get_start_at_login');
}

/** Writes or removes the entry; resolves with the state read back, rejects when it cannot be changed. */
export function writeStartAtLogin(enabled: boolean): Promise<StartAtLogin> {
  return call('set_start_at_login', { enabled });
}
