// Permission questions: the native answers for the operating-system kinds, the page's own
// notification permission for `notifications`.

import { invoke } from './bridge';
import { checkNotificationPermission, requestNotificationPermission } from '../updates/notify';

export const PERMISSION_KINDS = ['accessibility', 'input_monitoring', 'microphone', 'notifications'] as const;

export type PermissionKind = (typeof PERMISSION_KINDS)[number];

export type PermissionStatus = 'granted' | 'denied' | 'not_determined';

export type PermissionMap = Record<PermissionKind, PermissionStatus>;

/** The status of every kind; rejects when the native answer or the notification question fails. */
export async function checkAllPermissions(): Promise<PermissionMap> {
  const native = await invoke<PermissionMap>('check_all_permissions');
  return { ...native, notifications: await checkNotificationPermission() };
}

/** The status of one kind; rejects when the question fails. */
export async function checkPermission(kind: PermissionKind): Promise<PermissionStatus> {
  if (kind === 'notifications') return checkNotificationPermission();
  return invoke<PermissionStatus>('check_permission', { kind });
}

/** Asks for one kind; a failed request gives "denied". */
export async function requestPermission(kind: PermissionKind): Promise<PermissionStatus> {
  if (kind === 'notifications') return requestNotificationPermission();
  return invoke<PermissionStatus>('request_permission', { kind }).catch((): PermissionStatus => 'denied');
}
