import type { ShortcutBinding } from './types';

const fake = vi.hoisted(() => ({
  held: new Set<string>(),
  handlers: new Map<string, (state: 'Pressed' | 'Released') => void>(),
  isRegisteredGate: null as Promise<void> | null,
  layoutListener: null as (() => void) | null,
  outcomeListener: null as (() => void) | null,
  outcomes: [] as { accelerator: string; failure: string | null; keys: string | null }[],
}));

vi.mock('../native/globalShortcuts', async (original) => ({
  ...(await original<typeof import('../native/globalShortcuts')>()),
  onKeyboardLayoutChange: vi.fn(async (listener: () => void) => {
    fake.layoutListener = listener;
    return () => (fake.layoutListener = null);
  }),
  onShortcutOutcomes: vi.fn(async (listener: () => void) => {
    fake.outcomeListener = listener;
    return () => (fake.outcomeListener = null);
  }),
  readShortcutOutcomes: vi.fn(async () => fake.outcomes),
  register: vi.fn(async (accelerator: string, handler: (state: 'Pressed' | 'Released') => void) => {
    fake.handlers.set(accelerator, handler);
  }),
  unregisterAll: vi.fn(async () => fake.handlers.clear()),
  isRegistered: vi.fn(async (accelerator: string) => {
    await fake.isRegisteredGate;
    return fake.held.has(accelerator);
  }),
}));
vi.mock('../commands/shortcutActions', async (original) => ({
  ...(await original<typeof import('../commands/shortcutActions')>()),
  openPaletteFromShortcut: vi.fn(async () => undefined),
  runCommandFromShortcut: vi.fn(async () => undefined),
}));
vi.mock('../dictation/controller', () => ({ dictationKeyPressed: vi.fn(), stopDictation: vi.fn(async () => undefined) }));

const { register, unregisterAll, isRegistered, ShortcutRegistrationError } = await import('../native/globalShortcuts');
const { useShortcutProblems } = await import('./registrationStatus');
const { openPaletteFromShortcut, runCommandFromShortcut } = await import('../commands/shortcutActions');
const { dictationKeyPressed, stopDictation } = await import('../dictation/controller');
const { useSettingsStore } = await import('../store/useSettingsStore');
const { dispatchShortcut, registerShortcuts } = await import('./registration');
const { setCurrentLanguage } = await import('../locales/i18n');

const binding = (id: string, accelerator: string, action: ShortcutBinding['action'], extra: Partial<ShortcutBinding> = {}) =>
  ({ id, accelerator, action, enabled: true, ...extra }) as ShortcutBinding;

const registeredAccelerators = () => vi.mocked(register).mock.calls.map(([accelerator]) => accelerator);
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

let stop: (() => Promise<void>) | undefined;

beforeEach(() => {
  vi.clearAllMocks();
  fake.held.clear();
  fake.handlers.clear();
  fake.isRegisteredGate = null;
  fake.outcomes = [];
  useSettingsStore.setState({ hotkeysPaused: false, pendingSelection: null });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

afterEach(async () => {
  await stop?.();
  stop = undefined;
  vi.restoreAllMocks();
});

test('registers enabled bindings in order; duplicates and held accelerators are conflicts; Fn stays off the service', async () => {
  fake.held.add('Ctrl+Shift+P');
  useSettingsStore.setState({
    hotkeys: [
      binding('hk_dictation', 'CmdOrCtrl+Shift+Space', 'dictation_toggle'),
      binding('hk_off', 'Ctrl+Alt+X', 'command_palette', { enabled: false }),
      binding('hk_blank', '', 'command_palette'),
      binding('hk_palette', 'CmdOrCtrl+Shift+K', 'command_palette'),
      binding('hk_again', 'CmdOrCtrl+Shift+K', 'command', { commandId: 'builtin.polish' }),
      binding('hk_taken', 'Ctrl+Shift+P', 'command', { commandId: 'builtin.polish' }),
      binding('hk_fn', 'fn', 'quick_polish'),
    ],
  });

  stop = registerShortcuts();
  await settle();

  expect(unregisterAll).toHaveBeenCalledBefore(vi.mocked(register));
  expect(registeredAccelerators()).toEqual(['CmdOrCtrl+Shift+Space', 'CmdOrCtrl+Shift+K']);
  expect(vi.mocked(isRegistered).mock.calls.map(([accelerator]) => accelerator)).not.toContain('fn');
  expect(console.warn).toHaveBeenCalledWith('Hotkey conflicts (already registered):', ['CmdOrCtrl+Shift+K', 'Ctrl+Shift+P']);

  fake.handlers.get('CmdOrCtrl+Shift+Space')!('Pressed');
  expect(dictationKeyPressed).toHaveBeenCalledOnce();
  fake.handlers.get('CmdOrCtrl+Shift+Space')!('Released');
});

test('each binding goes with its name in the interface language, and a change of language registers them again', async () => {
  useSettingsStore.setState({
    hotkeys: [
      binding('hk_dictation', 'CmdOrCtrl+Shift+Space', 'dictation_toggle'),
      binding('hk_palette', 'CmdOrCtrl+Shift+K', 'command_palette'),
      binding('hk_grammar', 'Ctrl+Alt+J', 'command', { commandId: 'builtin.fix_grammar' }),
    ],
  });
  const names = () => vi.mocked(register).mock.calls.map(([, , name]) => name);
  stop = registerShortcuts();
  await settle();
  expect(names()).toEqual(['Dictation', 'Command palette', 'Fix grammar']);

  vi.mocked(register).mockClear();
  setCurrentLanguage('fr');
  try {
    await settle();
    expect(names()).toEqual(['Dictée', 'Palette de commandes', 'Corriger la grammaire']);
  } finally {
    setCurrentLanguage('en');
  }
});

test("the desktop's later answers are read after each pass and whenever it gives new ones, until stopped", async () => {
  useSettingsStore.setState({ hotkeys: [binding('hk_dictation', 'CmdOrCtrl+Shift+Space', 'dictation_toggle')] });
  fake.outcomes = [{ accelerator: 'CmdOrCtrl+Shift+Space', failure: null, keys: 'Ctrl+Shift+Space' }];
  stop = registerShortcuts();
  await settle();
  expect(useShortcutProblems.getState().outcomes).toEqual({ 'CmdOrCtrl+Shift+Space': { failure: null, keys: 'Ctrl+Shift+Space' } });

  fake.outcomes = [{ accelerator: 'CmdOrCtrl+Shift+Space', failure: 'refused', keys: null }];
  fake.outcomeListener!();
  await settle();
  expect(useShortcutProblems.getState().outcomes).toEqual({ 'CmdOrCtrl+Shift+Space': { failure: 'refused', keys: null } });

  await stop();
  stop = undefined;
  expect(fake.outcomeListener).toBeNull();
});

test('a binding on Fn, which no Linux desktop reports, is kept and never registered', async () => {
  useSettingsStore.setState({ hotkeys: [binding('hk_fn', 'Globe', 'dictation_toggle')] });
  stop = registerShortcuts();
  await settle();

  expect(register).not.toHaveBeenCalled();
  expect(useSettingsStore.getState().hotkeys).toEqual([binding('hk_fn', 'Globe', 'dictation_toggle')]);
});

test('a change of the bindings re-registers, and the superseded pass registers nothing more', async () => {
  let open!: () => void;
  fake.isRegisteredGate = new Promise<void>((resolve) => (open = resolve));
  useSettingsStore.setState({ hotkeys: [binding('hk_a', 'Ctrl+Alt+A', 'command_palette')] });
  stop = registerShortcuts();
  await settle();

  useSettingsStore.getState().setHotkeys([binding('hk_b', 'Ctrl+Alt+B', 'command_palette')]);
  open();
  await settle();

  expect(registeredAccelerators()).toEqual(['Ctrl+Alt+B']);
});

test('paused shortcuts release everything and register nothing', async () => {
  useSettingsStore.setState({
    hotkeysPaused: true,
    hotkeys: [binding('hk_a', 'Ctrl+Alt+A', 'command_palette'), binding('hk_fn', 'Fn', 'dictation_toggle')],
  });
  stop = registerShortcuts();
  await settle();

  expect(unregisterAll).toHaveBeenCalled();
  expect(register).not.toHaveBeenCalled();
  expect(dictationKeyPressed).not.toHaveBeenCalled();
});

describe('dispatch', () => {
  test('the dictation key held down and reported pressed again counts once; a press after its release counts again', async () => {
    const dictation = binding('hk_d', 'CmdOrCtrl+Shift+Space', 'dictation_toggle');
    await dispatchShortcut(dictation, 'Pressed');
    await dispatchShortcut(dictation, 'Pressed');
    expect(dictationKeyPressed).toHaveBeenCalledOnce();
    await dispatchShortcut(dictation, 'Released');
    expect(stopDictation).toHaveBeenCalledOnce();
    await dispatchShortcut(dictation, 'Pressed');
    expect(dictationKeyPressed).toHaveBeenCalledTimes(2);
    await dispatchShortcut(dictation, 'Released');
  });


  test.each([
    ['command_palette opens the palette', binding('hk_p', 'K', 'command_palette'), 'palette', undefined],
    ['quick_polish runs the polish command', binding('hk_q', 'Q', 'quick_polish'), 'run', 'builtin.polish'],
    ['command runs its command', binding('hk_c', 'C', 'command', { commandId: 'builtin.fix_grammar' }), 'run', 'builtin.fix_grammar'],
    ['command of a removed command does nothing', binding('hk_c', 'C', 'command', { commandId: 'custom.1' }), 'nothing', undefined],
  ])('%s on a press; a release does nothing', async (_name, target, outcome, commandId) => {
    await dispatchShortcut(target, 'Released');
    expect(openPaletteFromShortcut).not.toHaveBeenCalled();
    expect(runCommandFromShortcut).not.toHaveBeenCalled();

    await dispatchShortcut(target, 'Pressed');
    expect(openPaletteFromShortcut).toHaveBeenCalledTimes(outcome === 'palette' ? 1 : 0);
    expect(vi.mocked(runCommandFromShortcut).mock.calls.map(([command]) => command.id)).toEqual(
      outcome === 'run' ? [commandId] : [],
    );
    expect(dictationKeyPressed).not.toHaveBeenCalled();
  });
});

test('a refused or duplicate binding is marked on its own row, and every other binding still registers', async () => {
  vi.mocked(register).mockImplementation(async (accelerator, handler) => {
    if (accelerator === 'CmdOrCtrl+Shift+Space') throw new ShortcutRegistrationError('taken by another program', 'taken');
    if (accelerator === 'Ctrl+Ù') throw new ShortcutRegistrationError('no key types it', 'noKey');
    fake.handlers.set(accelerator, handler);
  });
  useSettingsStore.setState({
    hotkeys: [
      binding('hk_dictation', 'CmdOrCtrl+Shift+Space', 'dictation_toggle'),
      binding('hk_palette', 'CmdOrCtrl+Shift+K', 'command_palette'),
      binding('hk_accent', 'Ctrl+Ù', 'command', { commandId: 'builtin.polish' }),
      binding('hk_same', 'shift+ctrl+k', 'command', { commandId: 'builtin.fix_grammar' }),
      binding('hk_grammar', 'Ctrl+Alt+J', 'command', { commandId: 'builtin.fix_grammar' }),
    ],
  });
  stop = registerShortcuts();
  await settle();
  expect([...fake.handlers.keys()]).toEqual(['CmdOrCtrl+Shift+K', 'Ctrl+Alt+J']);
  expect(useShortcutProblems.getState().problems).toEqual({
    hk_dictation: { accelerator: 'CmdOrCtrl+Shift+Space', reason: 'taken' },
    hk_accent: { accelerator: 'Ctrl+Ù', reason: 'noKey' },
    hk_same: { accelerator: 'shift+ctrl+k', reason: 'duplicate', holderId: 'hk_palette' },
  });
  expect(console.warn).toHaveBeenCalledWith('Shortcut registration failed:', 'CmdOrCtrl+Shift+Space', expect.any(Error));
});

test('typing in a command registers nothing again; a new command, another layout or other bindings do', async () => {
  useSettingsStore.setState({ hotkeys: [binding('hk_a', 'Ctrl+Alt+A', 'command_palette')] });
  stop = registerShortcuts();
  await settle();
  const passes = () => vi.mocked(unregisterAll).mock.calls.length;
  const before = passes();

  const { updateCommand, addCommand } = useSettingsStore.getState();
  for (const prompt of ['F', 'Fi', 'Fix']) updateCommand('builtin.fix_grammar', { prompt });
  updateCommand('builtin.fix_grammar', { name: 'Grammar' });
  await settle();
  expect(passes()).toBe(before);

  addCommand({ ...useSettingsStore.getState().commands[0], id: 'custom.1', builtin: false });
  await settle();
  expect(passes()).toBeGreaterThan(before);

  const afterAdd = passes();
  fake.layoutListener!();
  await settle();
  expect(passes()).toBeGreaterThan(afterAdd);
  expect(registeredAccelerators().filter((accelerator) => accelerator === 'Ctrl+Alt+A').length).toBe(3);
});
