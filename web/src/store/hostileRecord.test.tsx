import { cleanup, render } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { resetFakeHost } from '../app/fakeHost';
import { BUILTIN_COMMANDS } from '../commands/builtinCommands';
import type { CommandRecord } from '../commands/types';
import { Dashboard } from '../dashboard/Dashboard';
import { setCurrentLanguage } from '../locales/i18n';
import { DEFAULT_HOTKEYS } from '../shortcuts/defaultBindings';
import { createSettingsStore, type SettingsStorage } from './settingsStore';
import type { DashboardTab, SettingsState } from './types';
import { useSettingsStore } from './useSettingsStore';


MotionGlobalConfig.skipAnimations = true;

// Stored records that a damaged profile, a hand edit or another version may leave behind. Whatever the
// record holds, the start finishes, each broken member falls back on its own, the good ones are kept,
// and the stored text stays as it is until the user changes a setting.

const KEY = 'orvik-app-v1';

function storageWith(raw: string) {
  const items = new Map([[KEY, raw]]);
  const storage = {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
    removeItem: (key: string) => void items.delete(key),
  };
  return storage satisfies SettingsStorage;
}

const record = (state: unknown, version: unknown = 0) => JSON.stringify({ state, version });

const mine: CommandRecord = {
  id: 'custom.1',
  name: 'Mine',
  description: '',
  prompt: 'Shorter: {{selected_text}}',
  tone: 'preserve',
  outputMode: 'replace',
  builtin: false,
  icon: 'sparkles',
};

const deeplyNested = (depth: number) => {
  let value: unknown = 'deep';
  for (let i = 0; i < depth; i += 1) value = i % 2 === 0 ? { value } : [value];
  return value;
};

const WRONG_TYPES = [7, true, null, [], {}, [1, 'x'], { a: { b: 1 } }];

const cases: [string, string, Record<string, unknown>][] = [
  [
    'every member of another type',
    record({
      hotkeys: 'Ctrl+K',
      privacy: [true],
      providers: 12,
      uiLanguage: { code: 'fr' },
      onboarded: 'yes',
      dictionary: { word: 'Velora' },
      customCommands: 'Mine',
      builtinOverrides: ['builtin.polish'],
    }),
    { hotkeys: DEFAULT_HOTKEYS, onboarded: false, dictionary: [], commands: BUILTIN_COMMANDS },
  ],
  [
    'every field inside the members of another type, next to good ones',
    record({
      hotkeys: [
        ...WRONG_TYPES.map((value) => ({ id: value, accelerator: 'Ctrl+J', action: 'command_palette', enabled: true })),
        ...WRONG_TYPES.map((value, i) => ({ id: `a${i}`, accelerator: 'Ctrl+J', action: value, enabled: true })),
        ...WRONG_TYPES.map((value, i) => ({ id: `b${i}`, accelerator: value, action: 'command', commandId: value, enabled: value })),
        { id: 'good', accelerator: 'Ctrl+Alt+D', action: 'dictation_toggle', enabled: true },
      ],
      providers: { language: ['fr'], defaultTone: {}, polishDictation: 0, emailSignature: 'Bob' },
      privacy: { cloudSyncEnabled: 1 },
      dictionary: [...WRONG_TYPES, 'Velora'],
      customCommands: [
        ...WRONG_TYPES.flatMap((value) => [
          { ...mine, id: value },
          { ...mine, id: 'custom.2', name: value },
          { ...mine, id: 'custom.3', outputMode: value },
          { ...mine, id: 'custom.4', builtin: value },
        ]),
        mine,
      ],
      builtinOverrides: {
        'builtin.polish': { name: 42, prompt: null, tone: ['warm'], outputMode: 'explode', icon: {} },
        'builtin.email': { tone: 'warm', description: 3 },
      },
    }),
    {
      providers: { language: 'auto', defaultTone: 'natural', polishDictation: true, emailSignature: 'Bob' },
      privacy: { cloudSyncEnabled: false },
      dictionary: ['Velora'],
      hotkeys: [
        ...WRONG_TYPES.map((value, i) => ({ id: `b${i}`, accelerator: '', action: 'command', enabled: value === true })),
        { id: 'good', accelerator: 'Ctrl+Alt+D', action: 'dictation_toggle', enabled: true },
      ],
      commands: [
        ...BUILTIN_COMMANDS.map((c) => (c.id === 'builtin.email' ? { ...c, tone: 'warm' } : c)),
        mine,
      ],
    },
  ],
  [
    'huge lists',
    record({
      hotkeys: Array.from({ length: 20_000 }, (_, i) => ({ id: `k${i}`, accelerator: 'Ctrl+K', action: 'command_palette', enabled: true })),
      dictionary: Array.from({ length: 200_000 }, (_, i) => `w${i}`),
      customCommands: Array.from({ length: 5_000 }, (_, i) => ({ ...mine, id: `custom.${i}` })),
      onboarded: true,
    }),
    { onboarded: true },
  ],
  [
    'nested objects where texts and flags belong',
    record({
      uiLanguage: deeplyNested(2_000),
      onboarded: deeplyNested(2_000),
      providers: { language: deeplyNested(50), emailSignature: deeplyNested(50), defaultTone: 'dry' },
      dictionary: [deeplyNested(50), 'Velora'],
      hotkeys: [{ id: 'nested', accelerator: deeplyNested(50), action: 'command_palette', enabled: true }],
      builtinOverrides: { 'builtin.summarize': deeplyNested(50) },
    }),
    {
      uiLanguage: 'en',
      onboarded: false,
      providers: { language: 'auto', defaultTone: 'dry', polishDictation: true, emailSignature: '' },
      dictionary: ['Velora'],
      hotkeys: [{ id: 'nested', accelerator: '', action: 'command_palette', enabled: true }],
      commands: BUILTIN_COMMANDS,
    },
  ],
  [
    '__proto__ and constructor keys at every level',
    `{"version":0,"__proto__":{"onboarded":true},"constructor":{"prototype":{"polluted":1}},"state":{
      "__proto__":{"onboarded":true,"polluted":1},"constructor":{"prototype":{"polluted":1}},
      "providers":{"__proto__":{"emailSignature":"Eve"},"emailSignature":"Bob"},
      "privacy":{"constructor":{"prototype":{"polluted":1}}},
      "hotkeys":[{"__proto__":{"enabled":true},"id":"h","accelerator":"Ctrl+H","action":"command_palette"},
                 {"id":"__proto__","accelerator":"Ctrl+U","action":"constructor","enabled":true}],
      "customCommands":[${JSON.stringify({ ...mine, builtin: undefined }).slice(0, -1)},"__proto__":{"builtin":true}},
                        {"id":"constructor","name":"toString","description":"","prompt":"","tone":"","outputMode":"copy","icon":"","__proto__":null}],
      "builtinOverrides":{"__proto__":{"name":"Polluted"},"constructor":{"name":"Polluted"},
                          "builtin.polish":{"__proto__":{"name":"Polluted"},"tone":"warm"}},
      "dictionary":["__proto__","constructor"]}}`,
    {
      onboarded: false,
      providers: { language: 'auto', defaultTone: 'natural', polishDictation: true, emailSignature: 'Bob' },
      privacy: { cloudSyncEnabled: false },
      hotkeys: [{ id: 'h', accelerator: 'Ctrl+H', action: 'command_palette', enabled: false }],
      dictionary: ['__proto__', 'constructor'],
      commands: [
        ...BUILTIN_COMMANDS.map((c) => (c.id === 'builtin.polish' ? { ...c, tone: 'warm' } : c)),
        mine,
        { id: 'constructor', name: 'toString', description: '', prompt: '', tone: '', outputMode: 'copy', builtin: false, icon: '' },
      ],
    },
  ],
  ['invalid JSON', '{"state":{"onboarded":true,', { onboarded: false, hotkeys: DEFAULT_HOTKEYS }],
  ['an empty text', '', { onboarded: false }],
  ['a record from a future version', record({ onboarded: true, dictionary: ['Velora'], newMember: { x: 1 } }, 1), { onboarded: false, dictionary: [] }],
];

/** Every saved member in the shape the views rely on. */
function expectUsable(state: SettingsState) {
  expect(state.hydrated).toBe(true);
  expect(typeof state.onboarded).toBe('boolean');
  expect(['en', 'fr', 'es']).toContain(state.uiLanguage);
  expect(typeof state.privacy.cloudSyncEnabled).toBe('boolean');
  const { language, defaultTone, polishDictation, emailSignature } = state.providers;
  expect([typeof language, typeof defaultTone, typeof polishDictation, typeof emailSignature]).toEqual(['string', 'string', 'boolean', 'string']);
  expect(state.dictionary.every((word) => typeof word === 'string')).toBe(true);
  for (const binding of state.hotkeys) {
    expect(Object.getPrototypeOf(binding)).toBe(Object.prototype);
    expect([typeof binding.id, typeof binding.accelerator, typeof binding.enabled]).toEqual(['string', 'string', 'boolean']);
    expect(['dictation_toggle', 'command_palette', 'command']).toContain(binding.action);
    expect(['undefined', 'string']).toContain(typeof binding.commandId);
  }
  for (const command of state.commands) {
    expect(Object.getPrototypeOf(command)).toBe(Object.prototype);
    for (const field of ['id', 'name', 'description', 'prompt', 'tone', 'icon'] as const) expect(typeof command[field]).toBe('string');
    expect(['replace', 'insert', 'copy', 'preview']).toContain(command.outputMode);
  }
  expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  expect(({} as Record<string, unknown>).name).toBeUndefined();
}

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  setCurrentLanguage('en');
});

// A record of huge lists takes seconds to restore and save on a busy machine: the time is not what
// these tests check.
const RESTORE_TIME_LIMIT_MS = 60_000;

describe('a hostile stored record', () => {
  test.each(cases)('%s: the start finishes, broken members fall back, good ones stay, nothing is written', { timeout: RESTORE_TIME_LIMIT_MS }, (_, raw, kept) => {
    const storage = storageWith(raw);
    const store = createSettingsStore(storage);
    expectUsable(store.getState());
    expect(store.getState()).toMatchObject(kept);

    // Changes that are not settings leave the stored record alone; the first change of a setting saves.
    store.getState().setDictationLevel(0.7);
    store.getState().setSurface('palette');
    store.getState().setDashboardTab('commands');
    expect(storage.getItem(KEY)).toBe(raw);
    store.getState().setProviders({ emailSignature: 'Ann' });
    const saved = JSON.parse(storage.getItem(KEY)!);
    expect(saved.version).toBe(0);
    expect(saved.state.providers.emailSignature).toBe('Ann');

    // What was saved restores to the same settings.
    const again = createSettingsStore(storageWith(storage.getItem(KEY)!)).getState();
    expect(again.hotkeys).toEqual(store.getState().hotkeys);
    expect(again.commands).toEqual(store.getState().commands);
    expect(again.dictionary).toEqual(store.getState().dictionary);
  });

  test.each<DashboardTab>(['home', 'shortcuts', 'commands', 'dictionary', 'providers', 'privacy'])(
    'the %s page shows what the damaged records restored',
    (tab) => {
      resetFakeHost();
      vi.stubGlobal('Notification', { permission: 'default' });
      for (const [name, raw] of cases) {
        if (name === 'huge lists') continue;
        const restored = createSettingsStore(storageWith(raw)).getState();
        const { hotkeys, commands, dictionary, providers, privacy, uiLanguage, onboarded } = restored;
        useSettingsStore.setState({ hotkeys, commands, dictionary, providers, privacy, uiLanguage, onboarded, dashboardTab: tab });
        expect(() => render(<Dashboard />).unmount()).not.toThrow();
      }
      vi.unstubAllGlobals();
    },
  );
});
