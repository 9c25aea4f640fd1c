// Putting the windows into their shapes: the main window out for a surface, the presence bar, the
// command and dictation HUDs, and the dictation state sent to the bar window. The host owns every
// shape's size and place. Every wrapper logs its own failure and returns normally; the next call
// sets the windows again.
import { useSettingsStore } from '../store/useSettingsStore';
import type { Surface } from '../store/types';
import { call } from './host';
import type { DictationHudState } from './hostApi';

export type { DictationHudState } from './hostApi';

const FOCUS_LOSS_GRACE_MS = 900;

let focusLossGraceEnd = Number.NEGATIVE_INFINITY;

/** Starts the moment after a show during which losing the focus does not collapse the main window. */
export function startFocusLossGrace(): void {
  focusLossGraceEnd = performance.now() + FOCUS_LOSS_GRACE_MS;
}

export function isFocusLossGraceRunning(): boolean {
  return performance.now() < focusLossGraceEnd;
}

/**
 * Whether the user is in this page's window. A hidden window never is, whatever focus the toolkit
 * still believes it has: on a Wayland session it is not told when a Wayland application takes the
 * focus from a window that goes away.
 */
export const windowHasFocus = () => document.hasFocus() && document.visibilityState === 'visible';

/** The surface the main window was last brought out for; a refit to the same surface is not asked again. */
let presented: Surface | null = null;

async function guarded(name: string, work: () => Promise<unknown>): Promise<void> {
  try {
    await work();
  } catch (error) {
    console.warn(`${name} failed:`, error);
  }
}

/** Brings the main window out in the shape of the store's current surface, with the focus unless told otherwise. */
export function showWindow(options: { focus?: boolean } = {}): Promise<void> {
  return guarded('showWindow', async () => {
    const { surface, setWindowMode } = useSettingsStore.getState();
    presented = surface;
    setWindowMode('expanded');
    startFocusLossGrace();
    await call('prepare_main_window', { focus: options.focus ?? true, surface });
  });
}

/** Takes the main window out of sight and shows the presence bar. */
export function hideWindow(): Promise<void> {
  return guarded('hideWindow', async () => {
    presented = null;
    useSettingsStore.getState().setWindowMode('bar');
    await call('present_presence_bar');
  });
}

export function showCommandHud(): Promise<void> {
  return guarded('showCommandHud', async () => {
    presented = null;
    useSettingsStore.getState().setWindowMode('expanded');
    startFocusLossGrace();
    await call('present_command_hud');
  });
}

export function showDictationHud(): Promise<void> {
  return guarded('showDictationHud', async () => {
    presented = null;
    useSettingsStore.getState().setWindowMode('bar');
    await call('present_dictation_hud');
  });
}

export function hideDictationHud(): Promise<void> {
  return guarded('hideDictationHud', () => call('collapse_dictation_hud'));
}

export function openMainDashboard(): Promise<void> {
  return guarded('openMainDashboard', () => call('open_main_dashboard'));
}

/** Refits the main window to the surface while it is out for another one. */
export function syncWindowToSurface(surface: Surface): Promise<void> {
  return guarded('syncWindowToSurface', async () => {
    if (useSettingsStore.getState().windowMode !== 'expanded' || surface === presented) return;
    presented = surface;
    await call('prepare_main_window', { focus: false, surface });
  });
}

export function broadcastDictationState(state: DictationHudState): Promise<void> {
  return guarded('broadcastDictationState', () => call('emit_dictation_state', { state }));
}

/** Sends the bar window the dictation state as the store has it now. */
export function publishDictationState(): Promise<void> {
  const { surface, dictationError, dictationLevel, dictationStage, dictationRetryId } = useSettingsStore.getState();
  return broadcastDictationState({
    active: surface === 'dictation' || dictationError !== null,
    level: dictationLevel,
    stage: dictationStage,
    error: dictationError,
    retry: dictationError !== null && dictationRetryId !== null,
  });
}

/** Lets the user move the main window with the pointer that is pressed now. */
export function startWindowDrag(): Promise<void> {
  return guarded('startWindowDrag', () => call('start_window_drag'));
}
