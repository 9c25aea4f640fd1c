// What this desktop allows, and Parlex's keys in the desktop's own keyboard settings (where the
// desktop runs a command on a key press, or on its press and release, instead of letting Parlex
// take the key): entries Parlex adds itself, or lines the user adds to the desktop's configuration.
import { call } from './host';
import type { DesktopAction, DesktopFeatures, DesktopShortcutLines, DesktopShortcutState } from './hostApi';

export type { DesktopAction, DesktopFeatures, DesktopShortcutLines, DesktopShortcutState, ShortcutSource } from './hostApi';

/** What a desktop allows where nothing says otherwise: Parlex takes its keys and pastes by itself. */
export const PLAIN_DESKTOP: DesktopFeatures = { shortcutSource: 'grab', remoteControl: false };

/**
 * Where the desktop's own keyboard settings run Parlex's shortcuts, how they get there: Parlex adds
 * its entries ("entries", GNOME) or the user adds its lines to the desktop's configuration file
 * ("lines", Sway). Null where Parlex holds its keys itself, or none can be had.
 */
export function desktopKeyBindings(features: DesktopFeatures | null): 'entries' | 'lines' | null {
  if (features?.shortcutSource === 'desktopSettings') return 'entries';
  if (features?.shortcutSource === 'desktopLines') return 'lines';
  return null;
}

/** What this desktop allows; a failed question counts as a desktop where Parlex does it all itself. */
export function readDesktopFeatures(): Promise<DesktopFeatures> {
  return call('get_desktop_features').catch(() => PLAIN_DESKTOP);
}

/** What a key bound in the desktop's settings runs: an action, and for `run-command` the command's id. */
export interface DesktopRun {
  action: DesktopAction;
  commandId?: string;
}

/** Where Parlex's entry for `run` stands against the keys of `accelerator`. */
export function readDesktopShortcut(run: DesktopRun, accelerator: string): Promise<DesktopShortcutState> {
  return call('get_desktop_shortcut', { ...run, accelerator });
}

/** Binds `accelerator` to `run` in the desktop's settings under `name`; resolves with the state read back. */
export function addDesktopShortcut(run: DesktopRun, accelerator: string, name: string): Promise<DesktopShortcutState> {
  return call('add_desktop_shortcut', { ...run, accelerator, name });
}

/** The configuration lines that bind `accelerator` to `run`, and the file the user adds them to. */
export function readDesktopShortcutLines(run: DesktopRun, accelerator: string): Promise<DesktopShortcutLines> {
  return call('get_desktop_shortcut_lines', { ...run, accelerator });
}

export async function removeDesktopShortcut(run: DesktopRun): Promise<void> {
  await call('remove_desktop_shortcut', { ...run });
}
