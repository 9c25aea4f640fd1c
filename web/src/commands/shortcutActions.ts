// What the palette and command shortcuts do: capture the selection of the application the user is
// in, the moment the shortcut fires, then open the palette or run the command.
import { call } from '../native/host';
import { showWindow, windowHasFocus } from '../native/windows';
import type { PendingSelection } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { findBuiltinCommand } from './builtinCommands';
import { isRunInProgress, runCommand } from './commandRun';
import { usePaletteNotice } from './paletteNotice';
import type { CommandRecord } from './types';

const store = () => useSettingsStore.getState();

/**
 * Reads the focused application and its selected text together and keeps a non-blank selection as
 * pending. When the shortcut fires inside Parlex itself, nothing is read: the palette keeps the
 * selection it was opened with, anything else has none.
 */
export async function captureSelection(): Promise<void> {
  // The user is in one of Parlex's own windows: the palette, the result view, the dashboard.
  if (windowHasFocus()) {
    if (store().surface !== 'palette') store().setPendingSelection(null);
    return;
  }
  let pending: PendingSelection | null = null;
  try {
    const [context, selection] = await Promise.all([
      call('get_active_context'),
      call('get_selected_text'),
    ]);
    if (selection.text.trim() !== '') {
      const { appIdentifier, appName, windowTitle } = context;
      pending = { text: selection.text, appIdentifier, appName, windowTitle };
    }
  } catch (error) {
    console.warn('Selection capture failed:', error);
  }
  store().setPendingSelection(pending);
}

/** The palette shortcut: capture, then the palette with the keyboard focus. Ignored while a run is under way. */
export async function openPaletteFromShortcut(): Promise<void> {
  if (isRunInProgress()) return;
  await captureSelection();
  if (isRunInProgress()) return;
  usePaletteNotice.getState().setNotice(null);
  store().setSurface('palette');
  await showWindow({ focus: true });
}

/** A command shortcut: capture, then run. Ignored while a run is under way. */
export async function runCommandFromShortcut(command: CommandRecord): Promise<void> {
  if (isRunInProgress()) return;
  await captureSelection();
  await runCommand(command);
}

/** The command a `command` binding names, from the store's list; none when it no longer exists. */
export function boundCommand(commandId: string | undefined): CommandRecord | undefined {
  return store().commands.find((command) => command.id === commandId);
}

/** The polish command: the store's, or the built-in definition when the list has none. */
export function polishCommand(): CommandRecord {
  return boundCommand('builtin.polish') ?? findBuiltinCommand('builtin.polish')!;
}
