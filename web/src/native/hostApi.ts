// Generated from native/bridge/host_api.json by `npm run host-api`: edit the table, not this file.

export const InsertionStrategyValues = ['auto', 'accessibility', 'clipboard', 'clipboardStrict', 'typing'] as const;
export type InsertionStrategy = (typeof InsertionStrategyValues)[number];
export const InsertionOutcomeValues = ['sent', 'onClipboard'] as const;
export type InsertionOutcome = (typeof InsertionOutcomeValues)[number];
export const PermissionKindValues = ['accessibility', 'input_monitoring', 'microphone', 'notifications'] as const;
export type PermissionKind = (typeof PermissionKindValues)[number];
export const PermissionStatusValues = ['granted', 'denied', 'not_determined'] as const;
export type PermissionStatus = (typeof PermissionStatusValues)[number];
export const SurfaceValues = ['idle', 'palette', 'processing', 'result', 'onboarding', 'dictation'] as const;
export type Surface = (typeof SurfaceValues)[number];
export const DictationStageValues = ['transcribing', 'polishing'] as const;
export type DictationStage = (typeof DictationStageValues)[number];
export const ShortcutStateValues = ['Pressed', 'Released'] as const;
export type ShortcutState = (typeof ShortcutStateValues)[number];
export const WindowLabelValues = ['main', 'bar'] as const;
export type WindowLabel = (typeof WindowLabelValues)[number];
export const ServiceManagerValues = ['session', 'parlex'] as const;
export type ServiceManager = (typeof ServiceManagerValues)[number];
export const DesktopActionValues = ['toggle-dictation', 'palette', 'run-command'] as const;
export type DesktopAction = (typeof DesktopActionValues)[number];
export const RemoteActionNameValues = ['toggle-dictation', 'dictation-press', 'dictation-release', 'palette', 'run-command'] as const;
export type RemoteActionName = (typeof RemoteActionNameValues)[number];
export const DesktopShortcutStateValues = ['absent', 'added', 'otherKeys'] as const;
export type DesktopShortcutState = (typeof DesktopShortcutStateValues)[number];
export const ShortcutSourceValues = ['grab', 'portal', 'kglobalaccel', 'desktopSettings', 'desktopLines'] as const;
export type ShortcutSource = (typeof ShortcutSourceValues)[number];
export const ErrorCodeValues = ['unknown_call', 'invalid_arguments', 'window_missing', 'failed', 'unavailable', 'unparsable', 'noKey', 'taken', 'refused'] as const;
export type ErrorCode = (typeof ErrorCodeValues)[number];

export interface DictationHudState {
  active: boolean;
  level: number;
  stage: DictationStage | null;
  error: string | null;
  retry: boolean | null;
}

export interface ActiveContext {
  appIdentifier: string;
  appName: string;
  windowTitle: string;
}

export interface SelectedText {
  text: string;
  via: string;
}

export interface LayoutKey {
  name: string;
  symbols: string[];
}

export interface StartAtLogin {
  enabled: boolean | null;
  file: string;
}

export interface DesktopFeatures {
  shortcutSource: ShortcutSource | null;
  remoteControl: boolean;
}

export interface DesktopShortcutLines {
  lines: string[];
  file: string;
}

export interface RemoteAction {
  action: RemoteActionName;
  commandId: string | null;
}

export interface UpdateOffer {
  version: string;
  packageManaged: boolean;
}

export interface ShortcutEvent {
  accelerator: string;
  state: ShortcutState;
}

export interface ShortcutOutcome {
  accelerator: string;
  failure: ErrorCode | null;
  keys: string | null;
}

export interface PendingRecording {
  id: string;
  appIdentifier: string;
  language: string;
  durationMs: number;
  keptAt: number;
}

export interface LocalBackendService {
  local: true;
  manager: ServiceManager;
  atLogin: boolean | null;
  active: boolean | null;
  settingsFile: string;
}

/** Every call a page may make: its arguments and its result. */
export interface HostCalls {
  insert_text: { args: { text: string; strategy: InsertionStrategy; afterSelection?: boolean | null }; result: InsertionOutcome };
  replace_selected_text: { args: { text: string; strategy: InsertionStrategy }; result: InsertionOutcome };
  write_clipboard: { args: { text: string }; result: null };
  read_clipboard: { args: Record<string, never>; result: string };
  get_selected_text: { args: Record<string, never>; result: SelectedText };
  get_active_context: { args: Record<string, never>; result: ActiveContext };
  activate_app: { args: { appIdentifier: string }; result: boolean };
  check_permission: { args: { kind: PermissionKind }; result: PermissionStatus };
  request_permission: { args: { kind: PermissionKind }; result: PermissionStatus };
  check_all_permissions: { args: Record<string, never>; result: Record<PermissionKind, PermissionStatus> };
  set_tray_labels: { args: { showLabel: string; quitLabel: string; tooltip: string }; result: null };
  prepare_main_window: { args: { focus: boolean; surface?: Surface | null }; result: null };
  present_command_hud: { args: Record<string, never>; result: null };
  present_dictation_hud: { args: Record<string, never>; result: null };
  present_presence_bar: { args: Record<string, never>; result: null };
  collapse_dictation_hud: { args: Record<string, never>; result: null };
  park_main_for_dictation: { args: Record<string, never>; result: null };
  open_main_dashboard: { args: Record<string, never>; result: null };
  emit_dictation_state: { args: { state: DictationHudState }; result: null };
  start_window_drag: { args: Record<string, never>; result: null };
  emit_to: { args: { target: WindowLabel; event: string; payload?: unknown | null }; result: null };
  register_shortcut: { args: { accelerator: string; name?: string | null }; result: null };
  unregister_shortcut: { args: { accelerator: string }; result: null };
  unregister_all_shortcuts: { args: Record<string, never>; result: null };
  is_shortcut_registered: { args: { accelerator: string }; result: boolean };
  keyboard_layout_keys: { args: Record<string, never>; result: LayoutKey[] };
  get_shortcut_outcomes: { args: Record<string, never>; result: ShortcutOutcome[] };
  get_desktop_shortcut: { args: { action: DesktopAction; commandId?: string | null; accelerator: string }; result: DesktopShortcutState };
  add_desktop_shortcut: { args: { action: DesktopAction; commandId?: string | null; accelerator: string; name: string }; result: DesktopShortcutState };
  get_desktop_shortcut_lines: { args: { action: DesktopAction; commandId?: string | null; accelerator: string }; result: DesktopShortcutLines };
  remove_desktop_shortcut: { args: { action: DesktopAction; commandId?: string | null }; result: null };
  check_for_update: { args: Record<string, never>; result: UpdateOffer | null };
  download_update: { args: Record<string, never>; result: null };
  install_update: { args: Record<string, never>; result: null };
  restart_to_update: { args: Record<string, never>; result: null };
  get_start_at_login: { args: Record<string, never>; result: StartAtLogin };
  set_start_at_login: { args: { enabled: boolean }; result: StartAtLogin };
  get_desktop_features: { args: Record<string, never>; result: DesktopFeatures };
  take_remote_actions: { args: Record<string, never>; result: RemoteAction[] };
  take_background_start: { args: Record<string, never>; result: boolean };
  get_local_backend: { args: Record<string, never>; result: { local: false } | LocalBackendService };
  set_local_backend_at_login: { args: { enabled: boolean }; result: { local: false } | LocalBackendService };
  start_local_backend: { args: Record<string, never>; result: { local: false } | LocalBackendService };
  open_local_backend_settings: { args: Record<string, never>; result: { local: false } | LocalBackendService };
  keep_pending_recording: { args: { audio: string; appIdentifier: string; language: string; durationMs: number }; result: PendingRecording };
  list_pending_recordings: { args: Record<string, never>; result: PendingRecording[] };
  read_pending_recording: { args: { id: string }; result: string };
  discard_pending_recording: { args: { id: string }; result: null };
  discard_all_pending_recordings: { args: Record<string, never>; result: null };
}

/** Every event a page may receive, with its payload. */
export interface HostEvents {
  'global-shortcut': ShortcutEvent;
  'keyboard-layout-changed': null;
  'shortcut-outcomes': null;
  'window-focus': boolean;
  'dictation-state': DictationHudState;
  'duvodada-collapse': null;
  'duvodada-show': null;
  'remote-actions': null;
  'dictation-stop': null;
  'dictation-dismiss': null;
  'dictation-retry': null;
  'dictation-open-providers': null;
}

/** The events a page may send to another page. */
export type PageEvent = 'dictation-stop' | 'dictation-dismiss' | 'dictation-retry' | 'dictation-open-providers';
