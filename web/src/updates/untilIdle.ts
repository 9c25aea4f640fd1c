// Waits for a moment when replacing or restarting Parlex interrupts nothing: no dictation, no
// command run and no unsaved dashboard edit.
import { dictationInProgress } from '../dictation/controller';
import { hasUnsavedEdits } from '../dashboard/unsavedEdits';
import { useSettingsStore } from '../store/useSettingsStore';

const POLL_MS = 1000;

export function workInProgress(): boolean {
  const { run, surface } = useSettingsStore.getState();
  const commandBusy = run !== null || surface === 'palette' || surface === 'processing' || surface === 'result';
  return dictationInProgress() || commandBusy || hasUnsavedEdits();
}

/** Resolves at once when idle, otherwise at the first check that finds Parlex idle. */
export function untilIdle(isBusy: () => boolean = workInProgress, pollMs = POLL_MS): Promise<void> {
  return new Promise((resolve) => {
    const look = () => {
      if (isBusy()) setTimeout(look, pollMs);
      else resolve();
    };
    look();
  });
}
