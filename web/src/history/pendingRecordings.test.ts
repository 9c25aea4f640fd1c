import { clearCalls, commandNames, invoke } from '../app/fakeHost';
import { createHistoryStore, type HistoryStorage } from './historyStore';
import { createPendingStore, followHistorySwitch, PENDING_LIMIT } from './pendingRecordings';

const wav = new Uint8Array([82, 73, 70, 70, 0, 0, 0, 0, 87, 65, 86, 69]);
const details = { appIdentifier: '/usr/bin/gedit', language: 'auto', durationMs: 1200 };
const onDisk = (id: string, keptAt: number) => ({ ...details, id, keptAt });

function memoryStorage(): HistoryStorage {
  const data: Record<string, string> = {};
  return { getItem: (key) => data[key] ?? null, setItem: (key, value) => void (data[key] = value) };
}

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  invoke.mockReset();
  invoke.mockImplementation(async () => null);
});
afterEach(() => vi.restoreAllMocks());

test('a recording is held in memory at once and listed as the host keeps it', async () => {
  const kept = [onDisk('1700000000002-00000002', 2), onDisk('1700000000001-00000001', 1)];
  let answerKeep!: (value: unknown) => void;
  invoke.mockImplementation(async (name) => {
    if (name === 'keep_pending_recording') return new Promise((resolve) => (answerKeep = resolve));
    return name === 'list_pending_recordings' ? kept : null;
  });
  const store = createPendingStore();
  const keeping = store.getState().keep(wav, details);
  expect(store.getState().entries).toMatchObject([{ ...details, onDisk: false }]);
  await expect(store.getState().audioOf(store.getState().entries[0].id)).resolves.toBe(wav);

  answerKeep(kept[0]);
  await expect(keeping).resolves.toMatchObject({ id: kept[0].id, onDisk: true });
  expect(store.getState().entries.map((entry) => entry.id)).toEqual(kept.map((entry) => entry.id));
  await expect(store.getState().audioOf(kept[0].id)).resolves.toBe(wav);
  expect(invoke).toHaveBeenCalledWith('keep_pending_recording', { ...details, audio: btoa('RIFF\0\0\0\0WAVE') });
});

test('a recording the host cannot write stays in memory; discarding it asks the host nothing', async () => {
  invoke.mockRejectedValue(Object.assign(new Error('disk full'), { code: 'failed' }));
  const store = createPendingStore();
  const kept = await store.getState().keep(wav, details);
  expect(kept.onDisk).toBe(false);
  expect(store.getState().entries).toHaveLength(1);

  clearCalls();
  await store.getState().discard(kept.id);
  expect(store.getState().entries).toEqual([]);
  expect(commandNames()).toEqual([]);
});

test('a restart lists what the host kept and reads its audio from the host, within the limit', async () => {
  const kept = Array.from({ length: PENDING_LIMIT + 2 }, (_, i) => onDisk(`17000000000${10 + i}-0000000a`, 100 - i));
  invoke.mockImplementation(async (name) => {
    if (name === 'list_pending_recordings') return kept;
    return name === 'read_pending_recording' ? btoa('RIFF') : null;
  });
  const store = createPendingStore();
  await store.getState().load();
  expect(store.getState().entries.map((entry) => entry.id)).toEqual(kept.slice(0, PENDING_LIMIT).map((entry) => entry.id));
  await expect(store.getState().audioOf(kept[3].id)).resolves.toEqual(new Uint8Array([82, 73, 70, 70]));
  expect(invoke).toHaveBeenCalledWith('read_pending_recording', { id: kept[3].id });
});

test('the recordings follow the history switch: listed while on, all deleted when it is turned off', async () => {
  invoke.mockImplementation(async (name) => (name === 'list_pending_recordings' ? [onDisk('1700000000001-00000001', 1)] : null));
  const history = createHistoryStore(memoryStorage());
  const pending = createPendingStore();
  const stop = followHistorySwitch(history, pending);
  await vi.waitFor(() => expect(pending.getState().entries).toHaveLength(1));

  history.getState().setEnabled(false);
  expect(pending.getState().entries).toEqual([]);
  expect(commandNames()).toEqual(['list_pending_recordings', 'discard_all_pending_recordings']);

  stop();
  clearCalls();
  history.getState().setEnabled(true);
  expect(commandNames()).toEqual([]);

  // Started with the history off, whatever an earlier run left on disk goes.
  history.getState().setEnabled(false);
  followHistorySwitch(history, pending)();
  expect(commandNames()).toEqual(['discard_all_pending_recordings']);
});
