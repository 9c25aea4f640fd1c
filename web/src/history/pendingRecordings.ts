// The recordings whose transcription failed, kept so that the user can send them again: in this
// page's memory at once, and on disk through the native host (the pages write no files), which
// applies the limits (ten recordings, 50 MiB, seven days) and survives a crash. A recording the
// host could not write stays in memory only, until the page closes.
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { encodeBase64 } from '../dictation/base64';
import { call } from '../native/host';
import type { PendingRecording } from '../native/hostApi';
import type { HistoryStore } from './historyStore';
import { useHistoryStore } from './useHistoryStore';

/** The most recordings listed, as the host keeps at most on disk. */
export const PENDING_LIMIT = 10;

export interface PendingEntry extends PendingRecording {
  /** False for a recording only this page holds: the host could not write it. */
  onDisk: boolean;
}

export type RecordingDetails = Pick<PendingRecording, 'appIdentifier' | 'language' | 'durationMs'>;

export interface PendingState {
  /** Newest first. */
  entries: PendingEntry[];
  /** Holds the recording at once, then has the host write it; resolves once it is on disk or could not be. */
  keep(wav: Uint8Array, details: RecordingDetails): Promise<PendingEntry>;
  /** Lists what the host kept, as after a restart; the recordings only in memory stay. */
  load(): Promise<void>;
  /** The recording's WAV file: from memory, else from the host. */
  audioOf(id: string): Promise<Uint8Array>;
  discard(id: string): Promise<void>;
  /** Forgets every recording, on disk too. */
  discardAll(): Promise<void>;
}

export type PendingStore = UseBoundStore<StoreApi<PendingState>>;

function decodeBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const isKept = (value: unknown): value is PendingRecording =>
  typeof value === 'object' &&
  value !== null &&
  typeof (value as PendingRecording).id === 'string' &&
  typeof (value as PendingRecording).keptAt === 'number';

const newestFirst = (a: PendingEntry, b: PendingEntry) => b.keptAt - a.keptAt;

export function createPendingStore(): PendingStore {
  const audio = new Map<string, Uint8Array>();
  let lastLocal = 0;

  const store = create<PendingState>()((set, get) => {
    /** Puts the host's list and the recordings only in memory together, within the limit. */
    const settle = (onDisk: PendingEntry[]) => {
      const inMemory = get().entries.filter((entry) => !entry.onDisk);
      const entries = [...onDisk, ...inMemory].sort(newestFirst).slice(0, PENDING_LIMIT);
      const listed = new Set(entries.map((entry) => entry.id));
      for (const id of [...audio.keys()]) if (!listed.has(id)) audio.delete(id);
      set({ entries });
    };
    const fromHost = async () => {
      const kept = await call('list_pending_recordings');
      return (Array.isArray(kept) ? kept.filter(isKept) : []).map((entry) => ({ ...entry, onDisk: true }));
    };

    return {
      entries: [],
      keep: async (wav, details) => {
        const local: PendingEntry = { ...details, id: `memory-${(lastLocal += 1)}`, keptAt: Date.now(), onDisk: false };
        audio.set(local.id, wav);
        set((s) => ({ entries: [local, ...s.entries] }));
        try {
          const kept = await call('keep_pending_recording', { audio: encodeBase64(wav), ...details });
          if (!isKept(kept)) throw new Error('the host answered no recording');
          audio.delete(local.id);
          audio.set(kept.id, wav);
          set((s) => ({ entries: s.entries.filter((entry) => entry.id !== local.id) }));
          const onDisk = await fromHost().catch(() => [{ ...kept, onDisk: true }]);
          settle(onDisk);
          return { ...kept, onDisk: true };
        } catch (error) {
          console.warn('Failed to keep the recording on disk:', error);
          return local;
        }
      },
      load: async () => {
        try {
          settle(await fromHost());
        } catch (error) {
          console.warn('Failed to list the kept recordings:', error);
        }
      },
      audioOf: async (id) => {
        const held = audio.get(id);
        if (held) return held;
        const wav = decodeBase64(await call('read_pending_recording', { id }));
        audio.set(id, wav);
        return wav;
      },
      discard: async (id) => {
        const entry = get().entries.find((candidate) => candidate.id === id);
        audio.delete(id);
        set((s) => ({ entries: s.entries.filter((candidate) => candidate.id !== id) }));
        if (entry?.onDisk === false) return;
        await call('discard_pending_recording', { id }).catch((error) =>
          console.warn('Failed to discard the kept recording:', error),
        );
      },
      discardAll: async () => {
        audio.clear();
        set({ entries: [] });
        await call('discard_all_pending_recordings').catch((error) =>
          console.warn('Failed to discard the kept recordings:', error),
        );
      },
    };
  });
  return store;
}

/** This page's kept recordings. */
export const usePendingRecordings = createPendingStore();

/**
 * The recordings follow the dictation history's switch: listed from the host at start while it is
 * on, all deleted while it is off and the moment it is turned off. Returns the function that stops
 * following it.
 */
export function followHistorySwitch(
  history: HistoryStore = useHistoryStore,
  pending: PendingStore = usePendingRecordings,
): () => void {
  const apply = (enabled: boolean) => void (enabled ? pending.getState().load() : pending.getState().discardAll());
  apply(history.getState().enabled);
  return history.subscribe((state, previous) => {
    if (state.enabled !== previous.enabled) apply(state.enabled);
  });
}
