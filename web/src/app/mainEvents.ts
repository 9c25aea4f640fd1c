// What the main page does with the events the native host and the bar window send it.
import { showProvidersPage } from '../dashboard/showProviders';
import { dismissDictationError, retryShownFailure, stopDictation } from '../dictation/controller';
import { showWindow, startFocusLossGrace } from '../native/windows';
import { useSettingsStore } from '../store/useSettingsStore';
import { onMainWindowFocusLost } from './focusLoss';
import type { ListenerGroup } from './listenerGroup';

function onCollapsed(): void {
  const { setSurface, setWindowMode } = useSettingsStore.getState();
  setSurface('idle');
  setWindowMode('bar');
}

function onShown(): void {
  startFocusLossGrace();
  useSettingsStore.getState().setSurface('idle');
  void showWindow({ focus: true });
}

export function listenToMainWindowEvents(listeners: ListenerGroup): void {
  listeners.add('window-focus', (focused) => {
    if (!focused) onMainWindowFocusLost();
  });
  listeners.add('duvodada-collapse', onCollapsed);
  listeners.add('duvodada-show', onShown);
  listeners.add('dictation-stop', () => {
    stopDictation().catch((error) => console.warn('stopDictation failed:', error));
  });
  listeners.add('dictation-dismiss', () => {
    void dismissDictationError();
  });
  listeners.add('dictation-retry', () => {
    void retryShownFailure();
  });
  listeners.add('dictation-open-providers', () => {
    void dismissDictationError().then(showProvidersPage);
  });
}
