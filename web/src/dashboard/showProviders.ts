// Shows the dashboard on the Providers page, where the AI service is set up: from a failure in the
// dictation HUD or the command views.
import { openMainDashboard } from '../native/windows';
import { useSettingsStore } from '../store/useSettingsStore';

export async function showProvidersPage(): Promise<void> {
  const { setDashboardTab, setSurface, windowMode } = useSettingsStore.getState();
  setDashboardTab('providers');
  setSurface('idle');
  // An open main window turns to the dashboard as its surface changes; a collapsed one is opened.
  if (windowMode !== 'expanded') await openMainDashboard();
}
