// The main window losing the keyboard focus: the dashboard and the floating panels go back to
// the presence bar, except just after a show and while a HUD, onboarding or a dictation runs.
import { hideWindow, isFocusLossGraceRunning } from '../native/windows';
import type { SettingsData } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';

type FocusLossInputs = Pick<SettingsData, 'windowMode' | 'surface' | 'dictationStage'>;

const KEPT_SURFACES = new Set(['dictation', 'onboarding', 'processing']);

export function collapsesOnFocusLoss(state: FocusLossInputs, graceRunning: boolean): boolean {
  if (graceRunning) return false;
  return state.windowMode === 'expanded' && !KEPT_SURFACES.has(state.surface) && state.dictationStage === null;
}

export function onMainWindowFocusLost(): void {
  const state = useSettingsStore.getState();
  if (!collapsesOnFocusLoss(state, isFocusLossGraceRunning())) return;
  state.setSurface('idle');
  void hideWindow();
}
