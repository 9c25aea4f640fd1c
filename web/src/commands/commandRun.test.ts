import { t } from '../locales/i18n';
import type { PendingSelection } from '../store/types';
import { findBuiltinCommand } from './builtinCommands';
import type { CommandRecord, OutputMode } from './types';

type Deferred<T> = { promise: Promise<T>; resolve: (value: T) => void; reject: (reason: unknown) => void };

const fake = vi.hoisted(() => ({
  answers: [] as Deferred<unknown>[],
  activates: true,
  failing: new Set<string>(),
}));

vi.mock('../dictation/aiBackend', () => ({
  requestCompletion: vi.fn(() => {
    let resolve!: (value: unknown) => void;
    let reject!: (reason: unknown) => void;
    const promise = new Promise((res, rej) => {
      resolve = res;
      reject = rej;
    });
    fake.answers.push({ promise, resolve, reject });
    return promise;
  }),
}));
vi.mock('../updates/notify', () => ({ notify: vi.fn(async () => undefined) }));

const { invoke, commandNames, clearCalls } = await import('../app/fakeHost');
invoke.mockImplementation(async (command: string) => {
  if (fake.failing.has(command)) throw new Error(`${command} refused`);
  return command === 'activate_app' ? fake.activates : null;
});
const { requestCompletion } = await import('../dictation/aiBackend');
const { notify } = await import('../updates/notify');
const { useSettingsStore } = await import('../store/useSettingsStore');
const { usePaletteNotice } = await import('./paletteNotice');
const run = await import('./commandRun');

const selection: PendingSelection = { text: 'teh text', appIdentifier: '/usr/bin/gedit', appName: 'gedit', windowTitle: 'notes' };
const grammar = findBuiltinCommand('builtin.fix_grammar')!;
const withMode = (outputMode: OutputMode): CommandRecord => ({ ...grammar, outputMode });
const state = () => useSettingsStore.getState();
const argsOf = (command: string) => vi.mocked(invoke).mock.calls.filter(([name]) => name === command).map(([, args]) => args);

/** Lets the flow run until it waits for something that only the test can give. */
const settle = () => vi.advanceTimersByTimeAsync(1000);

async function answer(text: string, index = 0) {
  fake.answers[index].resolve({ text });
  await settle();
}

let stopCancelling: () => void;

beforeEach(() => {
  vi.useFakeTimers();
  clearCalls();
  vi.mocked(requestCompletion).mockClear();
  vi.mocked(notify).mockClear();
  fake.answers = [];
  fake.activates = true;
  fake.failing.clear();
  useSettingsStore.setState({ surface: 'palette', windowMode: 'expanded', run: null, pendingSelection: selection });
  usePaletteNotice.setState({ notice: null });
  stopCancelling = run.cancelRunsWhenCleared();
});

afterEach(async () => {
  for (const pending of fake.answers) pending.resolve({ text: 'late' });
  await settle();
  stopCancelling();
  vi.useRealTimers();
});

const WINDOW_COMMANDS = new Set(['present_command_hud', 'present_presence_bar', 'prepare_main_window']);
const flowCommands = () => commandNames().filter((name) => WINDOW_COMMANDS.has(name) || !name.startsWith('prepare'));

test.each<[OutputMode, string[], Record<string, unknown> | null]>([
  ['replace', ['present_command_hud', 'activate_app', 'replace_selected_text', 'present_presence_bar'], { text: 'the text', strategy: 'auto' }],
  ['insert', ['present_command_hud', 'activate_app', 'insert_text', 'present_presence_bar'], { text: 'the text', strategy: 'auto', afterSelection: true }],
  ['copy', ['present_command_hud', 'write_clipboard', 'present_presence_bar'], { text: 'the text' }],
])('%s: the pill while the backend answers, then the result delivered and the presence bar', async (mode, commands, delivered) => {
  const flow = run.runCommand(withMode(mode));
  await settle();
  expect(state()).toMatchObject({ surface: 'processing', commandHudReady: true, pendingSelection: null });
  expect(state().run).toMatchObject({ input: 'teh text', output: '', appName: 'gedit', streaming: true });
  expect(vi.mocked(requestCompletion).mock.calls[0][0].temperature).toBe(0.4);

  await answer('the text');
  await flow;

  expect(flowCommands()).toEqual(commands);
  const deliveryCommand = commands[commands.length - 2];
  expect(argsOf(deliveryCommand)).toEqual([delivered]);
  if (mode !== 'copy') expect(argsOf('activate_app')).toEqual([{ appIdentifier: '/usr/bin/gedit' }]);
  expect(state()).toMatchObject({ surface: 'idle', run: null, commandHudClosing: false, commandHudReady: false });
  expect(vi.mocked(notify).mock.calls).toEqual(
    mode === 'copy' ? [[t('notifications.copiedTitle'), t('notifications.commandResultCopiedBody')]] : [],
  );
});

test('preview: the result view opens with the focus at once and stays with the answer', async () => {
  void run.runCommand(withMode('preview'));
  await settle();
  expect(state().surface).toBe('result');
  expect(argsOf('prepare_main_window')[0]).toEqual({ focus: true, surface: 'result' });

  await answer('summary');
  expect(state().run).toMatchObject({ output: 'summary', streaming: false });
  expect(commandNames()).not.toContain('replace_selected_text');
  expect(run.isRunInProgress()).toBe(false);
});

test('a failed answer shows its message and a "Command failed" notification; the next run goes ahead', async () => {
  const flow = run.runCommand(withMode('replace'));
  await settle();
  fake.answers[0].reject(new Error('Model unavailable'));
  await flow;

  expect(state().run).toMatchObject({ streaming: false, error: 'Model unavailable', output: 'Model unavailable' });
  expect(state().surface).toBe('processing');
  expect(vi.mocked(notify)).toHaveBeenCalledWith(t('notifications.commandFailedTitle'), 'Model unavailable');
  expect(commandNames()).not.toContain('replace_selected_text');

  useSettingsStore.setState({ pendingSelection: selection });
  void run.runCommand(withMode('replace'));
  await settle();
  expect(requestCompletion).toHaveBeenCalledTimes(2);
});

test('an empty answer fails: the selection is left alone', async () => {
  const flow = run.runCommand(withMode('replace'));
  await settle();
  await answer('   ');
  await flow;
  expect(state().run?.error).toBe(t('errors.emptyCommandResult'));
  expect(commandNames()).not.toContain('replace_selected_text');
});

test('a command without instruction asks nothing and leaves the selection alone', async () => {
  const blank: CommandRecord = { ...withMode('replace'), id: 'custom.1', builtin: false, prompt: ' \n ' };
  const flow = run.runCommand(blank);
  await settle();
  await flow;
  expect(requestCompletion).not.toHaveBeenCalled();
  expect(state().run?.error).toBe(t('errors.commandNoInstruction'));
  expect(vi.mocked(notify)).toHaveBeenCalledWith(t('notifications.commandFailedTitle'), t('errors.commandNoInstruction'));
  expect(commandNames()).not.toContain('replace_selected_text');
});

test('closing the pill while the backend answers cancels the run; a new run starts before the old answer', async () => {
  void run.runCommand(withMode('replace'));
  await settle();
  const closed = run.closeCommandHud();
  await settle();
  await closed;
  expect(state()).toMatchObject({ surface: 'idle', run: null });
  expect(run.isRunInProgress()).toBe(false);

  useSettingsStore.setState({ surface: 'idle', pendingSelection: { ...selection, text: 'second' } });
  void run.runCommand(withMode('replace'));
  await settle();
  expect(requestCompletion).toHaveBeenCalledTimes(2);

  await answer('late answer of the first run', 0);
  expect(commandNames()).not.toContain('replace_selected_text');
  expect(state().run).toMatchObject({ input: 'second', streaming: true, output: '' });

  await answer('second answer', 1);
  expect(argsOf('replace_selected_text')).toEqual([{ text: 'second answer', strategy: 'auto' }]);
  expect(vi.mocked(notify)).not.toHaveBeenCalled();
});

test('a second run while one is under way is ignored', async () => {
  void run.runCommand(withMode('replace'));
  await settle();
  useSettingsStore.setState({ pendingSelection: selection });
  await run.runCommand(withMode('copy'));
  expect(requestCompletion).toHaveBeenCalledTimes(1);
  expect(state().pendingSelection).toEqual(selection);
});

test.each([
  ['its application is gone', () => { fake.activates = false; }, ['activate_app']],
  ['no application was remembered', () => useSettingsStore.setState({ pendingSelection: { ...selection, appIdentifier: '' } }), []],
  ['the insertion is refused', () => fake.failing.add('replace_selected_text'), ['activate_app', 'replace_selected_text']],
])('a result that cannot be delivered because %s stays on the result view', async (_name, arrange, tried) => {
  arrange();
  const flow = run.runCommand(withMode('replace'));
  await settle();
  await answer('precious result');
  await flow;

  expect(commandNames().filter((name) => name === 'activate_app' || name.includes('text'))).toEqual(tried);
  expect(state().surface).toBe('result');
  expect(state().run).toMatchObject({ output: 'precious result', streaming: false });
  expect(state().run?.error).toBe(fake.failing.size > 0 ? 'replace_selected_text refused' : t('errors.replaceSelection'));
  expect(argsOf('prepare_main_window').slice(-1)[0]).toMatchObject({ focus: true });
});

test('without a captured selection the palette says so and nothing is read or sent', async () => {
  useSettingsStore.setState({ surface: 'idle', pendingSelection: null });
  await run.runCommand(grammar);
  expect(state().surface).toBe('palette');
  expect(usePaletteNotice.getState().notice).toBe(t('palette.noSelection'));
  expect(commandNames()).not.toContain('get_selected_text');
  expect(requestCompletion).not.toHaveBeenCalled();
  expect(argsOf('prepare_main_window')[0]).toMatchObject({ focus: true });
});

test('from the result view, Replace delivers the edited text and goes back to the presence bar', async () => {
  void run.runCommand(withMode('preview'));
  await settle();
  await answer('as answered');
  clearCalls();

  const replaced = run.applyReplace('as edited');
  await settle();
  await replaced;

  expect(flowCommands()).toEqual(['present_presence_bar', 'activate_app', 'replace_selected_text', 'present_presence_bar']);
  expect(argsOf('replace_selected_text')).toEqual([{ text: 'as edited', strategy: 'auto' }]);
  expect(state()).toMatchObject({ run: null, surface: 'idle', windowMode: 'bar' });
});

test('Re-run takes the first input and application again, whatever is selected now', async () => {
  void run.runCommand(withMode('preview'));
  await settle();
  await answer('first');
  useSettingsStore.setState({ pendingSelection: { ...selection, text: 'something else' } });

  void run.rerun(state().run!);
  await settle();
  const [, second] = vi.mocked(requestCompletion).mock.calls;
  expect(second[0].messages[1].content).toBe('<selected_text>\nteh text\n</selected_text>');
  expect(state().run).toMatchObject({ input: 'teh text', appIdentifier: '/usr/bin/gedit', streaming: true });
});

test('the request goes out at once; an answer before the pill is on screen is delivered after it', async () => {
  const flow = run.runCommand(withMode('replace'));
  await vi.advanceTimersByTimeAsync(0);
  expect(requestCompletion).toHaveBeenCalledTimes(1);
  fake.answers[0].resolve({ text: 'fast' });
  await vi.advanceTimersByTimeAsync(100);
  expect(commandNames()).not.toContain('replace_selected_text');

  await settle();
  await flow;
  expect(flowCommands()).toEqual(['present_command_hud', 'activate_app', 'replace_selected_text', 'present_presence_bar']);
});
