// The native host's signed-update steps; each answers once it is done.
import { call } from './host';
import type { UpdateOffer } from './hostApi';

export type { UpdateOffer } from './hostApi';

/** Reads the feed: the offer when it has a newer version, else null. */
export function checkForUpdate(): Promise<UpdateOffer | null> {
  return call('check_for_update');
}

/** Downloads the offered file beside the installation and verifies its signature. */
export async function downloadUpdate(): Promise<void> {
  await call('download_update');
}

/** Puts the verified file in place of the installed one. */
export async function installUpdate(): Promise<void> {
  await call('install_update');
}

/** Ends Parlex and starts the installed version. */
export async function restartParlex(): Promise<void> {
  await call('restart_to_update');
}
