import { create, type StateCreator, type StoreApi, type UseBoundStore } from 'zustand';
import { BUILTIN_COMMANDS } from '../commands/builtinCommands';
import { currentLanguage, setCurrentLanguage, systemDefaultLanguage } from '../locales/i18n';
import { DEFAULT_HOTKEYS } from '../shortcuts/defaultBindings';
import { LEGACY_KEY, SETTINGS_KEY, readSavedSettings, toSavedRecord } from './savedSettings';
import type { SettingsData, SettingsState } from './types';

export type SettingsStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

export type SettingsStore = UseBoundStore<StoreApi<SettingsState>>;

type Update = StoreApi<SettingsState>['setState'];

function startingData(): SettingsData {
  return {
    surface: 'idle',
    dashboardTab: 'home',
    windowMode: 'bar',
    commands: [...BUILTIN_COMMANDS],
    dictionary: [],
    hotkeys: [...DEFAULT_HOTKEYS],
    hotkeysPaused: false,
    privacy: { cloudSyncEnabled: false },
    providers: { language: 'auto', defaultTone: 'natural', polishDictation: true, emailSignature: '' },
    uiLanguage: systemDefaultLanguage(),
    permissions: {},
    run: null,
    commandHudReady: false,
    commandHudClosing: false,
    pendingSelection: null,
    dictationLevel: 0,
    dictationError: null,
    dictationStage: null,
    dictationRetryId: null,
    onboarded: false,
    hydrated: false,
  };
}

function settingsState(update: Update): SettingsState {
  return {
    ...startingData(),
    setSurface: (surface) => update({ surface }),
    setDashboardTab: (dashboardTab) => update({ dashboardTab }),
    setWindowMode: (windowMode) => update({ windowMode }),
    addCommand: (command) => update((s) => ({ commands: [...s.commands, command] })),
    updateCommand: (id, changes) =>
      update((s) => ({
        commands: s.commands.map((command) =>
          command.id === id ? { ...command, ...changes, id: command.id, builtin: command.builtin } : command,
        ),
      })),
    removeCommand: (id) => update((s) => ({ commands: s.commands.filter((command) => command.id !== id) })),
    addDictionaryWord: (word) =>
      update((s) => {
        const entry = word.trim();
        const lower = entry.toLowerCase();
        if (entry === '' || s.dictionary.some((existing) => existing.toLowerCase() === lower)) return {};
        return { dictionary: [...s.dictionary, entry] };
      }),
    removeDictionaryWord: (word) => update((s) => ({ dictionary: s.dictionary.filter((entry) => entry !== word) })),
    setHotkeys: (hotkeys) => update({ hotkeys }),
    setHotkeysPaused: (hotkeysPaused) => update({ hotkeysPaused }),
    setPrivacy: (changes) => update((s) => ({ privacy: { ...s.privacy, ...changes } })),
    setProviders: (changes) => update((s) => ({ providers: { ...s.providers, ...changes } })),
    setUiLanguage: (uiLanguage) => {
      if (uiLanguage !== currentLanguage()) setCurrentLanguage(uiLanguage);
      update({ uiLanguage });
    },
    setPermission: (kind, status) => update((s) => ({ permissions: { ...s.permissions, [kind]: status } })),
    setPermissions: (permissions) => update({ permissions }),
    setRun: (run) => update({ run }),
    appendRunOutput: (text) => update((s) => (s.run ? { run: { ...s.run, output: s.run.output + text } } : {})),
    setCommandHudReady: (commandHudReady) => update({ commandHudReady }),
    setCommandHudClosing: (commandHudClosing) => update({ commandHudClosing }),
    setPendingSelection: (pendingSelection) => update({ pendingSelection }),
    setDictationLevel: (dictationLevel) => update({ dictationLevel }),
    setDictationError: (dictationError) => update({ dictationError }),
    setDictationStage: (dictationStage) => update({ dictationStage }),
    setDictationRetryId: (dictationRetryId) => update({ dictationRetryId }),
    setOnboarded: (onboarded) => update({ onboarded }),
    setHydrated: (hydrated) => update({ hydrated }),
  };
}

/** The saved record as the stored one stands: a change that leaves it as it is writes nothing. */
interface SavedMark {
  record: string | null;
}

/**
 * Every change, through a setter or a direct `setState`, is followed by a synchronous write of the saved
 * record, unless the record stays as it is (the live microphone level changes many times a second). A
 * write that storage refuses throws from the change after it has been made in memory.
 */
function savedAfterEveryChange(storage: SettingsStorage, saved: SavedMark): StateCreator<SettingsState> {
  return (_set, get, api) => {
    const applyChange = api.setState;
    const update = ((...args: Parameters<Update>) => {
      applyChange(...args);
      const record = JSON.stringify(toSavedRecord(get()));
      if (record === saved.record) return;
      storage.setItem(SETTINGS_KEY, record);
      saved.record = record;
    }) as Update;
    api.setState = update;
    return settingsState(update);
  };
}

/**
 * Replaces the starting settings by the saved ones, removes the legacy key, applies the language, sets
 * `hydrated`. A stored record, even one that could not be used whole (unreadable, another version,
 * members that fell back), stays as stored until the user changes a setting; only a first start writes
 * the starting settings.
 */
function restore(store: SettingsStore, storage: SettingsStorage, saved: SavedMark): void {
  let restored: Partial<SettingsData> = {};
  let stored: string | null = null;
  try {
    stored = storage.getItem(SETTINGS_KEY);
    restored = readSavedSettings(stored);
  } catch (error) {
    console.warn('Failed to restore Parlex settings:', error);
  }
  storage.removeItem(LEGACY_KEY);
  const uiLanguage = restored.uiLanguage ?? store.getState().uiLanguage;
  if (uiLanguage !== currentLanguage()) setCurrentLanguage(uiLanguage);
  if (stored !== null) saved.record = JSON.stringify(toSavedRecord({ ...store.getState(), ...restored }));
  try {
    store.setState({ ...restored, hydrated: true });
  } catch (error) {
    console.warn('Failed to save Parlex settings:', error);
  }
}

/** A page's settings store, restored from storage at once. */
export function createSettingsStore(storage: SettingsStorage): SettingsStore {
  const saved: SavedMark = { record: null };
  const store = create<SettingsState>()(savedAfterEveryChange(storage, saved));
  restore(store, storage, saved);
  return store;
}
