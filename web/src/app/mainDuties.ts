// The main page's standing duties, registered once when it starts, in this order.
import { cancelRunsWhenCleared } from '../commands/commandRun';
import { preloadCaptureModule } from '../dictation/captureModule';
import { followHistorySwitch } from '../history/pendingRecordings';
import { registerShortcuts } from '../shortcuts/registration';
import { scheduleBackgroundCheck } from '../updates/backgroundCheck';
import { createListenerGroup } from './listenerGroup';
import { listenToMainWindowEvents } from './mainEvents';
import { takeRemoteActionsWhenAsked } from './remoteActions';
import { keepTrayLabelsCurrent } from './trayLabels';

/** Starts the duties; the returned function ends them all. */
export function startMainDuties(): () => void {
  const stopShortcuts = registerShortcuts();
  const stopCancellingRuns = cancelRunsWhenCleared();
  const stopTrayLabels = keepTrayLabelsCurrent();
  const stopFollowingHistory = followHistorySwitch();
  const cancelUpdateCheck = scheduleBackgroundCheck();
  const listeners = createListenerGroup();
  preloadCaptureModule();
  listenToMainWindowEvents(listeners);
  takeRemoteActionsWhenAsked(listeners);
  return () => {
    listeners.close();
    cancelUpdateCheck();
    stopCancellingRuns();
    stopTrayLabels();
    stopFollowingHistory();
    void stopShortcuts();
  };
}
