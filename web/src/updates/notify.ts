// Desktop notifications through the page's Notification API, with a console fallback.

import type { PermissionStatus } from '../native/permissions';

/**
 * Whether notifications may be shown now, without asking the user. The host keeps no
 * notification permission apart from the page's own, so the page's state answers for both.
 */
async function notificationsAllowed(): Promise<boolean> {
  return Notification.permission === 'granted';
}

function warnInstead(title: string, body: string): void {
  console.warn(`${title}: ${body}`);
}

/** Shows a desktop notification, asking for permission when needed; never fails. */
export async function notify(title: string, body: string): Promise<void> {
  try {
    let allowed = await notificationsAllowed();
    if (!allowed) allowed = (await Notification.requestPermission()) === 'granted';
    if (!allowed) {
      warnInstead(title, body);
      return;
    }
    const shown = new Notification(title, { body });
    shown.onerror = () => warnInstead(title, body);
  } catch {
    warnInstead(title, body);
  }
}

/** "granted" when notifications may be shown, else "not_determined"; rejects when the API fails. */
export async function checkNotificationPermission(): Promise<'granted' | 'not_determined'> {
  return (await notificationsAllowed()) ? 'granted' : 'not_determined';
}

/** Asks for the notification permission unless already allowed; any failure gives "denied". */
export async function requestNotificationPermission(): Promise<PermissionStatus> {
  try {
    if (await notificationsAllowed()) return 'granted';
    const answer = await Notification.requestPermission();
    if (answer === 'granted' || answer === 'denied') return answer;
    return 'not_determined';
  } catch {
    return 'denied';
  }
}
