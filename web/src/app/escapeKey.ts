// Escape in the main window: back from a panel to the dashboard, and from the dashboard to the bar.
import { closeCommandHud } from '../commands/commandRun';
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
