// Permission questions. The host answers for what the desktop offers (the accessibility bus, key
// grabs, the capture policy of Parlex's pages, a notification service); the page adds what only it
// can see: whether a capture device is present, and its own notification permission.

import { call } from './host';
import type { PermissionKind, PermissionStatus } from './hostApi';
import { checkNotificationPermission, requestNotificationPermission } from '../updates/notify';

export { PermissionKindValues as PERMISSION_KINDS } from './hostApi';
export type { PermissionKind, PermissionStatus } from './hostApi';

export type PermissionMap = Record<PermissionKind, PermissionStatus>;

/** Whether the page sees at least one audio input; a failed look counts as none. */
async function captureDevicePresent(): Promise<boolean> {
  try {
    const devices = (await navigator.mediaDevices?.enumerateDevices?.()) ?? [];
    return devices.some((device) => device.kind === 'audioinput');
  } catch {
    return false;
  }
}

/** The microphone is granted only when the host allows capture and a device is there to capture from. */
async function withCaptureDevice(hostStatus: PermissionStatus): Promise<PermissionStatus> {
  if (hostStatus !== 'granted') return hostStatus;
  return (await captureDevicePresent()) ? 'granted' : 'not_determined';
}

/** Notifications are granted when the page may show them and the desktop has a service to show them. */
async function withNotificationService(pageStatus: PermissionStatus): Promise<PermissionStatus> {
  if (pageStatus !== 'granted') return pageStatus;
  return call('check_permission', { kind: 'notifications' });
}

/** The status of every kind; rejects when a host answer or the notification question fails. */
export async function checkAllPermissions(): Promise<PermissionMap> {
  const host = await call('check_all_permissions');
  const page = await checkNotificationPermission();
  return {
    ...host,
    microphone: await withCaptureDevice(host.microphone),
    notifications: page === 'granted' ? host.notifications : page,
  };
}

/** The status of one kind; rejects when the question fails. */
export async function checkPermission(kind: PermissionKind): Promise<PermissionStatus> {
  if (kind === 'notifications') return withNotificationService(await checkNotificationPermission());
  const host = await call('check_permission', { kind });
  return kind === 'microphone' ? withCaptureDevice(host) : host;
}

/** Asks for one kind; a failed request gives "denied". */
export async function requestPermission(kind: PermissionKind): Promise<PermissionStatus> {
  try {
    if (kind === 'notifications') return await withNotificationService(await requestNotificationPermission());
    const host = await call('request_permission', { kind });
    return kind === 'microphone' ? await withCaptureDevice(host) : host;
  } catch {
    return 'denied';
  }
}
