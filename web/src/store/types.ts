import type { CommandRecord, CommandRun } from '../commands/types';
import type { DictationLanguage } from '../dictation/transcriptLanguages';
import type { UiLanguage } from '../locales/i18n';
import type { DictationStage as HostDictationStage, PermissionKind, PermissionStatus, Surface } from '../native/hostApi';
import type { ShortcutBinding } from '../shortcuts/types';

export type { Surface } from '../native/hostApi';

export type DashboardTab =
  | 'home'
  | 'permissions'
  | 'providers'
  | 'shortcuts'
  | 'commands'
  | 'dictionary'
  | 'privacy'
  | 'about';

export type WindowMode = 'bar' | 'expanded';

/** What a dictation is doing after listening; null while it listens. */
export type DictationStage = HostDictationStage | null;

export interface PrivacySettings {
  cloudSyncEnabled: boolean;
}

export interface ProviderSettings {
  language: DictationLanguage;
  defaultTone: string;
  polishDictation: boolean;
  emailSignature: string;
}

/** A kind missing from the map counts as "not_determined". */
export type PermissionMap = Partial<Record<PermissionKind, PermissionStatus>>;

/** The selection captured when a command shortcut fired, with the application it came from. */
export interface PendingSelection {
  text: string;
  appIdentifier: string;
  appName: string;
  windowTitle: string;
}

/** The store's fields, in their fixed order. */
export interface SettingsData {
  surface: Surface;
  dashboardTab: DashboardTab;
  windowMode: WindowMode;
  commands: CommandRecord[];
  dictionary: string[];
  hotkeys: ShortcutBinding[];
  hotkeysPaused: boolean;
  privacy: PrivacySettings;
  providers: ProviderSettings;
  uiLanguage: UiLanguage;
  permissions: PermissionMap;
  run: CommandRun | null;
  commandHudReady: boolean;
  commandHudClosing: boolean;
  pendingSelection: PendingSelection | null;
  dictationLevel: number;
  dictationError: string | null;
  dictationStage: DictationStage;
  /** The kept recording of the failure shown, which "Try again" sends again; null when none was kept. */
  dictationRetryId: string | null;
  onboarded: boolean;
  hydrated: boolean;
}

export interface SettingsActions {
  setSurface(surface: Surface): void;
  setDashboardTab(tab: DashboardTab): void;
  setWindowMode(mode: WindowMode): void;
  /** Appends the command. */
  addCommand(command: CommandRecord): void;
  /** Merges the changes into the command with that id; its `id` and `builtin` never change. */
  updateCommand(id: string, changes: Partial<CommandRecord>): void;
  removeCommand(id: string): void;
  /** Appends the trimmed word unless it is empty or already present ignoring case. */
  addDictionaryWord(word: string): void;
  /** Drops every entry exactly equal to the word. */
  removeDictionaryWord(word: string): void;
  setHotkeys(hotkeys: ShortcutBinding[]): void;
  setHotkeysPaused(paused: boolean): void;
  /** Merges the given members. */
  setPrivacy(changes: Partial<PrivacySettings>): void;
  /** Merges the given members. */
  setProviders(changes: Partial<ProviderSettings>): void;
  /** Switches the localisation first when the code differs from the current language, then stores it. */
  setUiLanguage(language: UiLanguage): void;
  setPermission(kind: PermissionKind, status: PermissionStatus): void;
  setPermissions(permissions: PermissionMap): void;
  setRun(run: CommandRun | null): void;
  /** Appends the text to the run's output; nothing without a run. */
  appendRunOutput(text: string): void;
  setCommandHudReady(ready: boolean): void;
  setCommandHudClosing(closing: boolean): void;
  setPendingSelection(selection: PendingSelection | null): void;
  setDictationLevel(level: number): void;
  setDictationError(error: string | null): void;
  setDictationStage(stage: DictationStage): void;
  setDictationRetryId(id: string | null): void;
  setOnboarded(onboarded: boolean): void;
  setHydrated(hydrated: boolean): void;
}

export type SettingsState = SettingsData & SettingsActions;
