import { restoreCommands, saveCommands, type BuiltinOverride } from '../commands/commandOverrides';
import type { CommandRecord } from '../commands/types';
import { normalizeDictationLanguage } from '../dictation/transcriptLanguages';
import { sanitizeLanguage } from '../locales/i18n';
import { normalizeRestoredHotkeys } from '../shortcuts/restoreBindings';
import type { ShortcutBinding } from '../shortcuts/types';
import type { SettingsData } from './types';

/** Local storage key of the saved settings. */
export const SETTINGS_KEY = 'orvik-app-v1';

/** Key of an earlier version's data; removed at every restore, never read. */
export const LEGACY_KEY = 'orvik.memories.v1';

export const SAVED_VERSION = 0;

/** The settings written to storage, members in their saved order. */
export interface SavedSettings {
  hotkeys: ShortcutBinding[];
  privacy: SettingsData['privacy'];
  providers: SettingsData['providers'];
  uiLanguage: SettingsData['uiLanguage'];
  onboarded: boolean;
  dictionary: string[];
  customCommands: CommandRecord[];
  builtinOverrides: Record<string, BuiltinOverride>;
}

export interface SavedRecord {
  state: SavedSettings;
  version: number;
}

export function toSavedRecord(data: SettingsData): SavedRecord {
  const { customCommands, builtinOverrides } = saveCommands(data.commands);
  return {
    state: {
      hotkeys: data.hotkeys,
      privacy: data.privacy,
      providers: data.providers,
      uiLanguage: data.uiLanguage,
      onboarded: data.onboarded,
      dictionary: data.dictionary,
      customCommands,
      builtinOverrides,
    },
    version: SAVED_VERSION,
  };
}

type Loose = Record<string, unknown>;

const isRecord = (value: unknown): value is Loose =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The saved value when it has the type the setting needs; otherwise (missing, null, another type) the default. */
function ofType<T extends string | boolean>(value: unknown, type: 'string' | 'boolean', fallback: T): T {
  return typeof value === type ? (value as T) : fallback;
}

/**
 * The members that saved settings replace. Each is taken only when saved, and only in a usable shape:
 * lists and booleans of another type are dropped, languages are normalised, provider and privacy members
 * that are missing or of another type take their defaults.
 */
export function mergeSavedSettings(saved: unknown): Partial<SettingsData> {
  if (!isRecord(saved)) return {};
  const merged: Partial<SettingsData> = {};

  if (Array.isArray(saved.hotkeys)) merged.hotkeys = normalizeRestoredHotkeys(saved.hotkeys);
  if (isRecord(saved.privacy)) {
    merged.privacy = { cloudSyncEnabled: ofType(saved.privacy.cloudSyncEnabled, 'boolean', false) };
  }
  if (isRecord(saved.providers)) {
    const providers = saved.providers;
    merged.providers = {
      language: normalizeDictationLanguage(providers.language),
      defaultTone: ofType(providers.defaultTone, 'string', 'natural'),
      polishDictation: ofType(providers.polishDictation, 'boolean', true),
      emailSignature: ofType(providers.emailSignature, 'string', ''),
    };
  }
  if (saved.uiLanguage !== undefined && saved.uiLanguage !== null && saved.uiLanguage !== '') {
    merged.uiLanguage = sanitizeLanguage(saved.uiLanguage);
  }
  if (typeof saved.onboarded === 'boolean') merged.onboarded = saved.onboarded;
  if (Array.isArray(saved.dictionary)) {
    merged.dictionary = saved.dictionary.filter((word): word is string => typeof word === 'string');
  }
  if (saved.customCommands !== undefined || saved.builtinOverrides !== undefined) {
    merged.commands = restoreCommands(saved.customCommands, saved.builtinOverrides);
  }
  return merged;
}

/**
 * Reads the saved record: the members it replaces, nothing when there is no record or it has another
 * version. Throws on unreadable JSON or a record that is not an object.
 */
export function readSavedSettings(raw: string | null): Partial<SettingsData> {
  if (raw === null) return {};
  const record: unknown = JSON.parse(raw);
  if (!isRecord(record)) throw new Error('saved settings are not an object');
  if (typeof record.version === 'number' && record.version !== SAVED_VERSION) return {};
  return mergeSavedSettings(record.state);
}
