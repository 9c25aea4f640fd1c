// The permissions the features need on this desktop, in display order, what the desktop does on its
// own instead, and asking for one.
import { desktopKeyBindings, type DesktopFeatures } from '../native/desktopShortcuts';
import {
  checkAllPermissions,
  checkPermission,
  requestPermission,
  type PermissionKind,
  type PermissionStatus,
} from '../native/permissions';
import type { PermissionMap } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';

export interface PermissionEntry {
  kind: PermissionKind;
  /** The key group holding `title`, `why` and `hint`. */
  keys: string;
  required: boolean;
}

export const PERMISSION_LIST: readonly PermissionEntry[] = [
  { kind: 'accessibility', keys: 'permissions.accessibility', required: true },
  { kind: 'input_monitoring', keys: 'permissions.inputMonitoring', required: true },
  { kind: 'microphone', keys: 'permissions.microphone', required: true },
  { kind: 'notifications', keys: 'permissions.notifications', required: false },
];

/**
 * The permissions this desktop asks about. Where the desktop's keyboard settings run Parlex's
 * shortcuts, Parlex takes no key itself and asks for nothing to do so.
 */
export function permissionEntries(features: DesktopFeatures | null): readonly PermissionEntry[] {
  if (!desktopKeyBindings(features)) return PERMISSION_LIST;
  return PERMISSION_LIST.filter((entry) => entry.kind !== 'input_monitoring');
}

/** What this desktop does on its own, without a status to show: the key groups holding `title` and `why`. */
export function desktopNotes(features: DesktopFeatures | null): readonly string[] {
  const bindings = desktopKeyBindings(features);
  return [
    ...(bindings ? [bindings === 'lines' ? 'permissions.desktopShortcutLines' : 'permissions.desktopShortcuts'] : []),
    ...(features?.remoteControl ? ['permissions.remoteControl'] : []),
  ];
}

/** How long after a request the status is read again. */
export const RECHECK_DELAY_MS = 800;

export function statusOf(permissions: PermissionMap, kind: PermissionKind): PermissionStatus {
  return permissions[kind] ?? 'not_determined';
}

export function requiredGranted(permissions: PermissionMap, entries: readonly PermissionEntry[] = PERMISSION_LIST): boolean {
  return entries.every((entry) => !entry.required || statusOf(permissions, entry.kind) === 'granted');
}

/** Requests the permission and stores its status; reads it again a moment later, keeping the request's status if that fails. */
export async function grantPermission(kind: PermissionKind): Promise<void> {
  const { setPermission } = useSettingsStore.getState();
  const requested = await requestPermission(kind);
  setPermission(kind, requested);
  await new Promise((resolve) => window.setTimeout(resolve, RECHECK_DELAY_MS));
  const checked = await checkPermission(kind).catch(() => requested);
  useSettingsStore.getState().setPermission(kind, checked);
}

/** Reads every status into the store; a failure leaves the statuses as they were. */
export function refreshPermissions(): void {
  checkAllPermissions()
    .then((permissions) => useSettingsStore.getState().setPermissions(permissions))
    .catch(() => undefined);
}
