// Escape in the main window: back from a panel to the dashboard, and from the dashboard to the bar.
// A view that has something open inside it (a list, a folded-out row, a recording) closes that first
// and claims the key; what is left comes here.
import { closeCommandHud } from '../commands/commandRun';
import { hasUnsavedEdits } from '../dashboard/unsavedEdits';
import { hideWindow } from '../native/windows';
import type { Surface } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';

export type EscapeAction = 'ignore' | 'closeCommandHud' | 'backToDashboard' | 'hide';

export function escapeAction(surface: Surface): EscapeAction {
  switch (surface) {
    case 'onboarding':
    case 'dictation':
      return 'ignore';
    case 'processing':
      return 'closeCommandHud';
    case 'idle':
      return 'hide';
    default:
      return 'backToDashboard';
  }
}

/**
 * Whether Escape pressed on `target` is left alone to keep text typed there: in a text field while
 * an edit is not saved yet, hiding the dashboard would throw that text away.
 */
export function keepsUnsavedText(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && target.matches('input, textarea') && hasUnsavedEdits();
}

export function onEscapeKey(): void {
  const state = useSettingsStore.getState();
  const action = escapeAction(state.surface);
  if (action === 'closeCommandHud') {
    void closeCommandHud();
  } else if (action === 'backToDashboard') {
    if (state.surface === 'result') state.setRun(null);
    state.setSurface('idle');
  } else if (action === 'hide') {
    void hideWindow();
  }
}
