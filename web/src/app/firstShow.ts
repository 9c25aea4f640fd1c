// Bringing the main window out once the settings are restored: onboarding on a first run,
// otherwise the dashboard, except after a start in the background (at login), which leaves the
// presence bar alone on screen.
import { call } from '../native/host';
import { checkAllPermissions } from '../native/permissions';
import { hideWindow, showWindow } from '../native/windows';
import { useSettingsStore } from '../store/useSettingsStore';

/** Whether this is the first show of a start in the background; the host answers true once. */
async function startedInBackground(): Promise<boolean> {
  try {
    return await call('take_background_start');
  } catch (error) {
    console.warn('take_background_start failed:', error);
    return false;
  }
}

export async function showFirstSurface(): Promise<void> {
  const { onboarded, setSurface } = useSettingsStore.getState();
  checkAllPermissions()
    .then((permissions) => useSettingsStore.getState().setPermissions(permissions))
    .catch(() => undefined);
  setSurface(onboarded ? 'idle' : 'onboarding');
  // Onboarding is shown whatever the start: Parlex cannot work before it is done.
  if ((await startedInBackground()) && onboarded) {
    await hideWindow();
    return;
  }
  await showWindow({ focus: true });
}
