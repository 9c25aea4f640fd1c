import { BUILTIN_COMMANDS } from '../commands/builtinCommands';
import type { CommandRecord } from '../commands/types';
import { currentLanguage, setCurrentLanguage, t } from '../locales/i18n';
import { setBindingAccelerator } from '../shortcuts/bindingEdits';
import { DEFAULT_HOTKEYS } from '../shortcuts/defaultBindings';
import { createSettingsStore, type SettingsStorage } from './settingsStore';

const KEY = 'orvik-app-v1';
const LEGACY = 'orvik.memories.v1';

/** In-memory storage; `refuse` makes every later write fail as a full storage would. */
function memoryStorage(entries: Record<string, string> = {}) {
  const items = new Map(Object.entries(entries));
  const storage = {
    refuse: false,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => {
      if (storage.refuse) throw new DOMException('quota exceeded', 'QuotaExceededError');
      items.set(key, value);
    },
    removeItem: (key: string) => void items.delete(key),
    has: (key: string) => items.has(key),
  };
  return storage satisfies SettingsStorage;
}

const savedState = (storage: ReturnType<typeof memoryStorage>) => JSON.parse(storage.getItem(KEY)!).state;
const withState = (state: unknown, version: unknown = 0) => memoryStorage({ [KEY]: JSON.stringify({ state, version }) });

const DEFAULT_PROVIDERS = { language: 'auto', defaultTone: 'natural', polishDictation: true, emailSignature: '' };

let warn: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  setCurrentLanguage('en');
});

describe('first start', () => {
  test('starting values, the system language applied, and the record written with them', () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['de-DE', 'fr-CA']);
    const storage = memoryStorage();
    const state = createSettingsStore(storage).getState();

    expect(warn).not.toHaveBeenCalled();
    expect(currentLanguage()).toBe('fr');
    const data = Object.fromEntries(Object.entries(state).filter(([, value]) => typeof value !== 'function'));
    expect(data).toEqual({
      surface: 'idle',
      dashboardTab: 'home',
      windowMode: 'bar',
      commands: BUILTIN_COMMANDS,
      dictionary: [],
      hotkeys: DEFAULT_HOTKEYS,
      hotkeysPaused: false,
      privacy: { cloudSyncEnabled: false },
      providers: DEFAULT_PROVIDERS,
      uiLanguage: 'fr',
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
      hydrated: true,
    });
    expect(Object.keys(data)).toEqual([
      'surface', 'dashboardTab', 'windowMode', 'commands', 'dictionary', 'hotkeys', 'hotkeysPaused', 'privacy',
      'providers', 'uiLanguage', 'permissions', 'run', 'commandHudReady', 'commandHudClosing', 'pendingSelection',
      'dictationLevel', 'dictationError', 'dictationStage', 'dictationRetryId', 'onboarded', 'hydrated',
    ]);

    expect(storage.getItem(KEY)).toBe(
      JSON.stringify({
        state: {
          hotkeys: DEFAULT_HOTKEYS,
          privacy: { cloudSyncEnabled: false },
          providers: DEFAULT_PROVIDERS,
          uiLanguage: 'fr',
          onboarded: false,
          dictionary: [],
          customCommands: [],
          builtinOverrides: {},
        },
        version: 0,
      }),
    );
  });
});

describe('restoring', () => {
  const mine: CommandRecord = { ...BUILTIN_COMMANDS[0], id: 'custom.7', builtin: false, name: 'Mine' };

  test.each<[string, unknown, Record<string, unknown>]>([
    ['a partial record changes only what it holds', { onboarded: true }, { onboarded: true, providers: DEFAULT_PROVIDERS }],
    [
      'providers: unknown language, missing and null members take defaults, others are dropped',
      { providers: { language: 'xx', defaultTone: null, extra: 1 } },
      { providers: DEFAULT_PROVIDERS },
    ],
    [
      'providers: saved members are kept',
      { providers: { language: 'de', defaultTone: '', polishDictation: false, emailSignature: 'Bob' } },
      { providers: { language: 'de', defaultTone: '', polishDictation: false, emailSignature: 'Bob' } },
    ],
    [
      'providers and privacy members of another type take their defaults',
      { providers: { defaultTone: 12, polishDictation: 'yes', emailSignature: ['Bob'] }, privacy: { cloudSyncEnabled: 'on' } },
      { providers: DEFAULT_PROVIDERS, privacy: { cloudSyncEnabled: false } },
    ],
    ['providers that are not an object are ignored', { providers: 'fast' }, { providers: DEFAULT_PROVIDERS }],
    ['privacy without member', { privacy: {} }, { privacy: { cloudSyncEnabled: false } }],
    ['privacy with member', { privacy: { cloudSyncEnabled: true } }, { privacy: { cloudSyncEnabled: true } }],
    ['privacy null is ignored', { privacy: null }, { privacy: { cloudSyncEnabled: false } }],
    ['a regional French tag in capitals', { uiLanguage: 'FR-CA' }, { uiLanguage: 'fr' }],
    ['es-MX', { uiLanguage: 'es-MX' }, { uiLanguage: 'es' }],
    ['an unsupported language gives English', { uiLanguage: 'de' }, { uiLanguage: 'en' }],
    ['a language of the wrong type gives English', { uiLanguage: 7 }, { uiLanguage: 'en' }],
    ['onboarded of the wrong type is ignored', { onboarded: 'yes' }, { onboarded: false }],
    ['non-string dictionary items are dropped', { dictionary: ['Velora', 3, null, 'ACME'] }, { dictionary: ['Velora', 'ACME'] }],
    ['a dictionary that is not a list is ignored', { dictionary: 'Velora' }, { dictionary: [] }],
    ['hotkeys that are not a list are ignored', { hotkeys: { id: 'x' } }, { hotkeys: DEFAULT_HOTKEYS }],
    [
      'a stored hotkey list replaces the defaults whole, normalised',
      {
        hotkeys: [
          { id: 'p', accelerator: 'fn', action: 'command_palette', enabled: true },
          { id: 'd', accelerator: 'Fn', action: 'dictation_toggle', enabled: true },
          { id: 'q', accelerator: 'Ctrl+Q', action: 'quick_polish', enabled: true },
        ],
      },
      {
        hotkeys: [
          { id: 'p', accelerator: '', action: 'command_palette', enabled: false },
          { id: 'd', accelerator: 'Fn', action: 'dictation_toggle', enabled: true },
          { id: 'q', accelerator: 'Ctrl+Q', action: 'command', commandId: 'builtin.polish', enabled: true },
        ],
      },
    ],
    ['an empty hotkey list stays empty', { hotkeys: [] }, { hotkeys: [] }],
    ['custom commands without built-in overrides', { customCommands: [mine] }, { commands: [...BUILTIN_COMMANDS, mine] }],
    [
      'built-in overrides without custom commands',
      { builtinOverrides: { 'builtin.email': { tone: 'warm' } } },
      { commands: BUILTIN_COMMANDS.map((c) => (c.id === 'builtin.email' ? { ...c, tone: 'warm' } : c)) },
    ],
    ['a state that is not an object restores nothing', 'text', { onboarded: false, hotkeys: DEFAULT_HOTKEYS }],
  ])('%s', (_, state, expected) => {
    const store = createSettingsStore(withState(state));
    expect(store.getState()).toMatchObject(expected);
    expect(warn).not.toHaveBeenCalled();
  });

  test('commands are rebuilt from overrides and custom commands', () => {
    const store = createSettingsStore(
      withState({
        customCommands: [mine, { ...mine, id: 'builtin.summarize' }],
        builtinOverrides: { 'builtin.email': { tone: 'warm' } },
      }),
    );
    const { commands } = store.getState();
    expect(commands.map((c) => c.id)).toEqual([...BUILTIN_COMMANDS.map((c) => c.id), 'custom.7']);
    expect(commands[2].tone).toBe('warm');
  });

  test.each([
    ['another version', 1],
    ['another version, even with a broken state', -1],
  ])('a record of %s is not used', (_, version) => {
    const store = createSettingsStore(withState({ onboarded: true, dictionary: ['x'] }, version));
    expect(store.getState()).toMatchObject({ onboarded: false, dictionary: [], hydrated: true });
    expect(warn).not.toHaveBeenCalled();
  });

  test('a version that is not a number does not stop the restore', () => {
    expect(createSettingsStore(withState({ onboarded: true }, '1')).getState().onboarded).toBe(true);
  });

  test.each(['{not json', 'null', '42', '"text"', '[]'])(
    'an unreadable record %j is logged, the starting values stand, and the record is kept as stored',
    (raw) => {
      const storage = memoryStorage({ [KEY]: raw, [LEGACY]: 'old' });
      const state = createSettingsStore(storage).getState();
      expect(warn).toHaveBeenCalledWith('Failed to restore Parlex settings:', expect.anything());
      expect(state).toMatchObject({ hydrated: true, onboarded: false, hotkeys: DEFAULT_HOTKEYS });
      expect(storage.has(LEGACY)).toBe(false);
      expect(storage.getItem(KEY)).toBe(raw);
    },
  );

  test('the legacy key is removed with a good record too, and the stored language is applied', () => {
    const storage = withState({ uiLanguage: 'es', onboarded: true });
    storage.setItem(LEGACY, '[]');
    createSettingsStore(storage);
    expect(storage.has(LEGACY)).toBe(false);
    expect(currentLanguage()).toBe('es');
  });

  test('a huge dictionary restores and saves whole', () => {
    const words = Array.from({ length: 100_000 }, (_, i) => `word${i}`);
    const storage = withState({ dictionary: [...words, 1] });
    const store = createSettingsStore(storage);
    expect(store.getState().dictionary).toEqual(words);
    store.getState().addDictionaryWord('WORD99999');
    store.getState().addDictionaryWord('zeta');
    expect(savedState(storage).dictionary).toHaveLength(100_001);
  });
});

describe('saving', () => {
  test('every change writes the record at once, and a new page restores the same settings', () => {
    const storage = memoryStorage();
    const store = createSettingsStore(storage);
    const s = () => store.getState();

    s().setDictationLevel(0.5);
    expect(JSON.parse(storage.getItem(KEY)!).version).toBe(0);
    s().setHotkeys(setBindingAccelerator(s().hotkeys, 'hk_dictation', 'CmdOrCtrl+Shift+K'));
    expect(savedState(storage).hotkeys[1]).toEqual({ ...DEFAULT_HOTKEYS[1], accelerator: '', enabled: false });
    s().updateCommand('builtin.polish', { prompt: t('builtinCommands.polish.prompt', undefined, 'fr'), tone: 'warm' });
    s().updateCommand('builtin.summarize', { name: 'Sum up' });
    s().addCommand({ ...BUILTIN_COMMANDS[1], id: 'custom.1', builtin: false, name: 'Mine' });
    s().setProviders({ emailSignature: 'Bob' });
    s().setPrivacy({ cloudSyncEnabled: true });
    s().setUiLanguage('es');
    s().setOnboarded(true);
    s().addDictionaryWord('  Velora ');

    const saved = savedState(storage);
    expect(Object.keys(saved)).toEqual([
      'hotkeys', 'privacy', 'providers', 'uiLanguage', 'onboarded', 'dictionary', 'customCommands', 'builtinOverrides',
    ]);
    expect(saved.builtinOverrides).toEqual({ 'builtin.polish': { tone: 'warm' }, 'builtin.summarize': { name: 'Sum up' } });
    expect(saved.customCommands.map((c: CommandRecord) => c.id)).toEqual(['custom.1']);

    const settings = ({ hotkeys, privacy, providers, uiLanguage, onboarded, dictionary }: ReturnType<typeof s>) => ({
      hotkeys, privacy, providers, uiLanguage, onboarded, dictionary,
    });
    const again = createSettingsStore(storage).getState();
    expect(settings(again)).toEqual(settings(s()));
    // The French text of the polish prompt counts as unedited: it comes back as the localisation key.
    expect(again.commands).toEqual(
      s().commands.map((c) => (c.id === 'builtin.polish' ? { ...c, prompt: 'builtinCommands.polish.prompt' } : c)),
    );
    expect(again.dictationLevel).toBe(0);
  });

  test('a refused write fails the setter after the change is made; the stored record keeps its value', () => {
    const storage = memoryStorage();
    const store = createSettingsStore(storage);
    const before = storage.getItem(KEY);
    const seen = vi.fn();
    store.subscribe((state) => seen(state.onboarded));
    storage.refuse = true;

    expect(() => store.getState().setOnboarded(true)).toThrow('quota exceeded');
    expect(store.getState().onboarded).toBe(true);
    expect(seen).toHaveBeenCalledWith(true);
    expect(() => store.setState({ dictationLevel: 1 })).toThrow();
    expect(storage.getItem(KEY)).toBe(before);
  });

  test('a refused write of the starting settings at a first start still finishes the start', () => {
    const storage = memoryStorage();
    storage.refuse = true;
    const state = createSettingsStore(storage).getState();
    expect(state).toMatchObject({ onboarded: false, hydrated: true });
    expect(warn).toHaveBeenCalledWith('Failed to save Parlex settings:', expect.any(DOMException));
  });
});

describe('setters', () => {
  const fresh = () => createSettingsStore(memoryStorage());

  test.each([
    ['appends the trimmed word', ['Velora'], '  ACME  ', ['Velora', 'ACME']],
    ['refuses a word equal ignoring case, after trimming', ['Velora'], ' velORA ', ['Velora']],
    ['refuses blanks only', ['Velora'], ' \t ', ['Velora']],
  ])('addDictionaryWord %s', (_, start, word, expected) => {
    const store = fresh();
    store.setState({ dictionary: start });
    store.getState().addDictionaryWord(word);
    expect(store.getState().dictionary).toEqual(expected);
  });

  test('removeDictionaryWord drops exact matches only, and lists are new values', () => {
    const store = fresh();
    const start = ['a', 'A', 'a', ' a'];
    store.setState({ dictionary: start });
    store.getState().removeDictionaryWord('a');
    expect(store.getState().dictionary).toEqual(['A', ' a']);
    expect(start).toEqual(['a', 'A', 'a', ' a']);
  });

  test('updateCommand merges but keeps id and builtin; removeCommand drops the record', () => {
    const store = fresh();
    store.getState().updateCommand('builtin.polish', { id: 'x', builtin: false, tone: 'warm' });
    expect(store.getState().commands[0]).toEqual({ ...BUILTIN_COMMANDS[0], tone: 'warm' });
    store.getState().removeCommand('builtin.email');
    expect(store.getState().commands).toHaveLength(5);
  });

  test('appendRunOutput appends to a run and does nothing without one', () => {
    const store = fresh();
    store.getState().appendRunOutput('lost');
    expect(store.getState().run).toBeNull();
    const run = { command: BUILTIN_COMMANDS[0], input: 'in', output: 'Hel', appName: 'A', appIdentifier: 'a.exe', streaming: true };
    store.getState().setRun(run);
    store.getState().appendRunOutput('lo');
    expect(store.getState().run).toEqual({ ...run, output: 'Hello' });
  });

  test('merging setters and single permissions', () => {
    const store = fresh();
    store.getState().setProviders({ defaultTone: 'dry' });
    store.getState().setPermission('microphone', 'denied');
    store.getState().setPermission('notifications', 'granted');
    expect(store.getState().providers).toEqual({ ...DEFAULT_PROVIDERS, defaultTone: 'dry' });
    expect(store.getState().permissions).toEqual({ microphone: 'denied', notifications: 'granted' });
  });

  test('setUiLanguage switches the localisation before storing the code', () => {
    const store = fresh();
    let languageSeenByStore: string | undefined;
    store.subscribe(() => {
      languageSeenByStore = currentLanguage();
    });
    store.getState().setUiLanguage('fr');
    expect(languageSeenByStore).toBe('fr');
    expect(store.getState().uiLanguage).toBe('fr');
  });
});
