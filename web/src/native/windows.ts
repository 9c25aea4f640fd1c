// Putting the windows into their shapes: the main window fitted to a surface, the presence bar,
// the command and dictation HUDs, and the dictation state sent to the bar window. Every wrapper
// logs its own failure and returns normally; the next call sets the windows again.
import { useSettingsStore } from '../store/useSettingsStore';
import type { DictationStage, Surface } from '../store/types';
import { invoke, windowOp } from './bridge';
import { bottomPlacement, surfaceGeometry, type MonitorArea } from './windowGeometry';

/** What the bar window draws: the dictation HUD while `active` or `error` is set. */
export interface DictationHudState {
  active: boolean;
  level: number;
  stage: DictationStage;
  error: string | null;
}

const FOCUS_LOSS_GRACE_MS = 900;

let focusLossGraceEnd = Number.NEGATIVE_INFINITY;

/** Starts the moment after a show during which losing the focus does not collapse the main window. */
export function startFocusLossGrace(): void {
  focusLossGraceEnd = performance.now() + FOCUS_LOSS_GRACE_MS;
}

export function isFocusLossGraceRunning(): boolean {
  return performance.now() < focusLossGraceEnd;
}

async function guarded(name: string, work: () => Promise<unknown>): Promise<void> {
  try {
    await work();
  } catch (error) {
    console.warn(`${name} failed:`, error);
  }
}

async function primaryMonitorArea(): Promise<MonitorArea | null> {
  try {
    return await windowOp<MonitorArea | null>('primaryMonitor');
  } catch {
    return null;
  }
}

/** Fits the main window to the surface; each step waits for the one before and a failure ends it. */
async function applySurfaceGeometry(surface: Surface): Promise<void> {
  const geometry = surfaceGeometry(surface);
  await windowOp('setMinSize', { ...geometry.minSize });
  await windowOp('setMaxSize', {});
  await windowOp('setSize', { ...geometry.size });
  if (geometry.placement === 'bottom') {
    await windowOp('setPosition', { ...bottomPlacement(await primaryMonitorArea(), geometry.size) });
  } else {
    await windowOp('center');
  }
  await windowOp('setIgnoreCursorEvents', { ignore: false });
  await windowOp('setAlwaysOnTop', { onTop: geometry.floating });
  await windowOp('setVisibleOnAllWorkspaces', { all: geometry.floating });
  if (geometry.floating) {
    await windowOp('show');
    await windowOp('setAlwaysOnTop', { onTop: true });
  }
}

/**
 * Brings the main window out for the store's current surface. Without an explicit `focus`, only
 * the non-floating surfaces take the keyboard focus.
 */
export function showWindow(options: { focus?: boolean } = {}): Promise<void> {
  return guarded('showWindow', async () => {
    const { surface, setWindowMode } = useSettingsStore.getState();
    const geometry = surfaceGeometry(surface);
    const focus = options.focus ?? !geometry.floating;
    setWindowMode('expanded');
    startFocusLossGrace();
    if (await windowOp<boolean>('isMinimized')) await windowOp('unminimize');
    await invoke('prepare_main_window', { focus, ...geometry.size });
    await applySurfaceGeometry(surface);
  });
}

/** Takes the main window out of sight and shows the presence bar. */
export function hideWindow(): Promise<void> {
  return guarded('hideWindow', async () => {
    useSettingsStore.getState().setWindowMode('bar');
    await invoke('present_presence_bar');
  });
}

export function showCommandHud(): Promise<void> {
  return guarded('showCommandHud', async () => {
    useSettingsStore.getState().setWindowMode('expanded');
    startFocusLossGrace();
    await invoke('present_command_hud');
  });
}

export function showDictationHud(): Promise<void> {
  return guarded('showDictationHud', async () => {
    useSettingsStore.getState().setWindowMode('bar');
    await invoke('present_dictation_hud');
  });
}

export function hideDictationHud(): Promise<void> {
  return guarded('hideDictationHud', () => invoke('collapse_dictation_hud'));
}

export function openMainDashboard(): Promise<void> {
  return guarded('openMainDashboard', () => invoke('open_main_dashboard'));
}

/** Refits the main window to the surface while it is out. */
export function syncWindowToSurface(surface: Surface): Promise<void> {
  return guarded('syncWindowToSurface', async () => {
    if (useSettingsStore.getState().windowMode === 'expanded') await applySurfaceGeometry(surface);
  });
}

export function broadcastDictationState(state: DictationHudState): Promise<void> {
  return guarded('broadcastDictationState', () => invoke('emit_dictation_state', { state }));
}

/** Sends the bar window the dictation state as the store has it now. */
export function publishDictationState(): Promise<void> {
  const { surface, dictationError, dictationLevel, dictationStage } = useSettingsStore.getState();
  return broadcastDictationState({
    active: surface === 'dictation' || dictationError !== null,
    level: dictationLevel,
    stage: dictationStage,
    error: dictationError,
  });
}

/** Lets the user move the main window with the pointer that is pressed now. */
export function startWindowDrag(): Promise<void> {
  return guarded('startWindowDrag', () => windowOp('startDragging'));
}
