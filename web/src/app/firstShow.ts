// Bringing the main window out once the settings are restored: onboarding on a first run,
// otherwise the dashboard.
import { checkAllPermissions } from '../native/permissions';
import { showWindow } from '../native/windows';
import { useSettingsStore } from '../store/useSettingsStore';

export function showFirstSurface(): void {
  const { onboarded, setSurface } = useSettingsStore.getState();
  checkAllPermissions()
    .then((permissions) => useSettingsStore.getState().setPermissions(permissions))
    .catch(() => undefined);
  setSurface(onboarded ? 'idle' : 'onboarding');
  void showWindow({ focus: true });
}
