// The last dictations, newest first, kept in this page's local storage only, so that a text that
// could not be typed into its application can still be copied. The user can switch it off, which
// also forgets what was kept.
import { create, type StoreApi, type UseBoundStore } from 'zustand';

export const HISTORY_KEY = 'parlex-history-v1';
export const HISTORY_LIMIT = 20;

export interface DictationRecord {
  id: string;
  /** The final text, as it was handed to the application. */
  text: string;
  /** Milliseconds since 1970. */
  at: number;
  /** The executable the dictation was for; empty when it was not known. */
  appIdentifier: string;
}

export interface HistoryState {
  enabled: boolean;
  entries: DictationRecord[];
  /** Puts a dictation first, keeping the newest twenty; nothing while the history is off. */
  addEntry(text: string, appIdentifier: string, at?: number): void;
  clear(): void;
  /** Switching the history off forgets every entry. */
  setEnabled(enabled: boolean): void;
}

export type HistoryStorage = Pick<Storage, 'getItem' | 'setItem'>;
export type HistoryStore = UseBoundStore<StoreApi<HistoryState>>;

type Loose = Record<string, unknown>;
const isRecord = (value: unknown): value is Loose => typeof value === 'object' && value !== null && !Array.isArray(value);

let lastId = 0;
const nextId = (at: number) => `${at}-${(lastId += 1)}`;

/** A time that a date can hold: a number, finite, within some 275 000 years of 1970. */
const isDateTime = (at: unknown): at is number => typeof at === 'number' && !Number.isNaN(new Date(at).getTime());

function restoredEntry(value: unknown): DictationRecord | null {
  if (!isRecord(value) || typeof value.text !== 'string' || value.text === '') return null;
  if (!isDateTime(value.at)) return null;
  return {
    id: typeof value.id === 'string' && value.id !== '' ? value.id : nextId(value.at),
    text: value.text,
    at: value.at,
    appIdentifier: typeof value.appIdentifier === 'string' ? value.appIdentifier : '',
  };
}

/** The kept history: members of the wrong type are dropped; anything unreadable gives an empty, enabled one. */
export function readHistory(raw: string | null): Pick<HistoryState, 'enabled' | 'entries'> {
  let saved: unknown = null;
  try {
    saved = raw === null ? null : JSON.parse(raw);
  } catch {
    console.warn('Failed to restore the dictation history: unreadable record');
  }
  if (!isRecord(saved)) return { enabled: true, entries: [] };
  const enabled = typeof saved.enabled === 'boolean' ? saved.enabled : true;
  const entries = enabled && Array.isArray(saved.entries) ? saved.entries.map(restoredEntry) : [];
  return {
    enabled,
    entries: entries.filter((entry): entry is DictationRecord => entry !== null).slice(0, HISTORY_LIMIT),
  };
}

export function createHistoryStore(storage: HistoryStorage): HistoryStore {
  const store = create<HistoryState>()((set) => ({
    ...readHistory(storage.getItem(HISTORY_KEY)),
    addEntry: (text, appIdentifier, at = Date.now()) =>
      set((s) => {
        if (!s.enabled || text === '') return {};
        const entry = { id: nextId(at), text, at, appIdentifier };
        return { entries: [entry, ...s.entries].slice(0, HISTORY_LIMIT) };
      }),
    clear: () => set({ entries: [] }),
    setEnabled: (enabled) => set(enabled ? { enabled } : { enabled, entries: [] }),
  }));
  store.subscribe(({ enabled, entries }) => {
    try {
      storage.setItem(HISTORY_KEY, JSON.stringify({ enabled, entries }));
    } catch (error) {
      console.warn('Failed to save the dictation history:', error);
    }
  });
  return store;
}

/** The executable's file name of an application identifier (its full path). */
export function appNameOf(appIdentifier: string): string {
  return appIdentifier.slice(appIdentifier.lastIndexOf('/') + 1);
}
