import { HISTORY_KEY, appNameOf, createHistoryStore, readHistory, type HistoryStorage } from './historyStore';

function memoryStorage(initial: Record<string, string> = {}): HistoryStorage & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    getItem: (key) => data[key] ?? null,
    setItem: (key, value) => {
      data[key] = value;
    },
  };
}

const saved = (storage: { data: Record<string, string> }) => JSON.parse(storage.data[HISTORY_KEY]);

beforeEach(() => vi.spyOn(console, 'warn').mockImplementation(() => undefined));
afterEach(() => vi.restoreAllMocks());

test('keeps the newest twenty dictations first, with their time and application, and saves each change', () => {
  const storage = memoryStorage();
  const store = createHistoryStore(storage);
  for (let i = 1; i <= 22; i += 1) store.getState().addEntry(`text ${i}`, '/usr/bin/gedit', 1000 + i);

  const { entries } = store.getState();
  expect(entries).toHaveLength(20);
  expect(entries[0]).toMatchObject({ text: 'text 22', at: 1022, appIdentifier: '/usr/bin/gedit' });
  expect(entries[19].text).toBe('text 3');
  expect(new Set(entries.map((entry) => entry.id)).size).toBe(20);
  expect(saved(storage).entries).toEqual(entries);

  const restored = createHistoryStore(storage);
  expect(restored.getState().entries).toEqual(entries);
});

test('switched off, it forgets what it kept and stores nothing new until switched on again', () => {
  const storage = memoryStorage();
  const store = createHistoryStore(storage);
  store.getState().addEntry('kept a moment', '', 1);

  store.getState().setEnabled(false);
  store.getState().addEntry('not kept', '', 2);
  expect(saved(storage)).toEqual({ enabled: false, entries: [] });
  expect(createHistoryStore(storage).getState()).toMatchObject({ enabled: false, entries: [] });

  store.getState().setEnabled(true);
  store.getState().addEntry('kept again', '', 3);
  expect(store.getState().entries.map((entry) => entry.text)).toEqual(['kept again']);
});

test('clear empties the list and keeps the history on', () => {
  const store = createHistoryStore(memoryStorage());
  store.getState().addEntry('one', '', 1);
  store.getState().clear();
  expect(store.getState()).toMatchObject({ enabled: true, entries: [] });
});

test.each([
  ['nothing stored', null, { enabled: true, entries: [] }],
  ['unreadable JSON', '{"entries": [', { enabled: true, entries: [] }],
  ['a list instead of a record', '[]', { enabled: true, entries: [] }],
  ['an enabled flag of the wrong type', '{"enabled": "no", "entries": []}', { enabled: true, entries: [] }],
  ['entries that are not a list', '{"enabled": true, "entries": {"text": "x"}}', { enabled: true, entries: [] }],
  ['entries kept while switched off', '{"enabled": false, "entries": [{"text": "x", "at": 1}]}', { enabled: false, entries: [] }],
])('restoring %s gives a usable history', (_name, raw, expected) => {
  expect(readHistory(raw)).toEqual(expected);
});

test('restoring drops malformed entries and keeps the good ones in order', () => {
  const entries = [
    { id: 'a', text: 'first', at: 5, appIdentifier: '/usr/bin/xterm' },
    { text: '', at: 4 },
    { text: 'no time' },
    { text: 42, at: 3 },
    null,
    { text: 'no app, no id', at: 2, appIdentifier: 7 },
    ...Array.from({ length: 30 }, (_, i) => ({ text: `more ${i}`, at: 1 })),
  ];
  const { entries: restored } = readHistory(JSON.stringify({ enabled: true, entries }));
  expect(restored).toHaveLength(20);
  expect(restored[0]).toEqual(entries[0]);
  expect(restored[1]).toMatchObject({ text: 'no app, no id', at: 2, appIdentifier: '' });
  expect(restored[1].id).not.toBe('');
});

test.each([
  ['out of range, read as Infinity', '1e999'],
  ['out of range the other way', '-1e999'],
  ['finite but past the last date', '1e300'],
  ['a number written as text', '"1700000000000"'],
  ['null', 'null'],
])('restoring drops an entry whose time is %s and keeps the others', (_name, time) => {
  const raw = `{"enabled": true, "entries": [{"text": "before", "at": 2}, {"text": "bad", "at": ${time}}, {"text": "after", "at": 1}]}`;
  expect(readHistory(raw).entries.map((entry) => [entry.text, entry.at])).toEqual([
    ['before', 2],
    ['after', 1],
  ]);
});

test('a storage that refuses the write keeps the dictation in memory', () => {
  const storage = memoryStorage();
  storage.setItem = () => {
    throw new DOMException('full', 'QuotaExceededError');
  };
  const store = createHistoryStore(storage);
  store.getState().addEntry('still here', '', 1);
  expect(store.getState().entries[0].text).toBe('still here');
  expect(console.warn).toHaveBeenCalledWith('Failed to save the dictation history:', expect.any(DOMException));
});

test.each([
  ['/usr/bin/gedit', 'gedit'],
  ['/opt/Editor App/editor', 'editor'],
  ['', ''],
])('the application name of %j is %j', (identifier, name) => {
  expect(appNameOf(identifier)).toBe(name);
});
