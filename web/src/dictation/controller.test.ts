import type { ProviderSettings } from '../store/types';
import { DictationError } from './errors';

type Deferred<T> = { promise: Promise<T>; resolve: (value: T) => void; reject: (reason: unknown) => void };

const fake = vi.hoisted(() => {
  const deferred = <T>(): Deferred<T> => {
    let resolve!: (value: T) => void;
    let reject!: (reason: unknown) => void;
    const promise = new Promise<T>((res, rej) => {
      resolve = res;
      reject = rej;
    });
    return { promise, resolve, reject };
  };
  const log: string[] = [];
  return {
    deferred,
    log,
    recorders: [] as { targetAppIdentifier: string; onLevel: (level: number) => void }[],
    startResult: () => Promise.resolve() as Promise<void>,
    stopResult: () => undefined as unknown,
    invoke: vi.fn(async (name: string): Promise<unknown> => {
      log.push(name);
      return name === 'get_active_context' ? { appIdentifier: '/usr/bin/gedit', appName: 'gedit', windowTitle: '' } : null;
    }),
    showDictationHud: vi.fn(async () => void log.push('showDictationHud')),
    hideDictationHud: vi.fn(async () => void log.push('hideDictationHud')),
    publishDictationState: vi.fn(async () => void log.push('publish')),
    insertIntoTarget: vi.fn(async (_text: string, _target: string) => void log.push('insert')),
    insertText: vi.fn(async (_text: string) => void log.push('insertText')),
    transcribeAudio: vi.fn(async (_wav: Uint8Array, _options: object) => 'um hello world '),
    polishTranscript: vi.fn(async (text: string, ..._rest: unknown[]) => `${text}, polished`),
    notify: vi.fn(async (_title: string, _body: string) => void log.push('notify')),
    /** The HUD's Escape: its action while held; `logged` puts holds and releases in the log. */
    escape: { onEscape: null as (() => void) | null, logged: false },
  };
});

vi.mock('../native/host', () => ({ call: fake.invoke }));
vi.mock('../native/windows', () => ({
  showDictationHud: fake.showDictationHud,
  hideDictationHud: fake.hideDictationHud,
  publishDictationState: fake.publishDictationState,
  windowHasFocus: () => document.hasFocus(),
}));
vi.mock('../native/insertion', () => ({ insertIntoTarget: fake.insertIntoTarget, insertText: fake.insertText }));
vi.mock('./aiBackend', () => ({ transcribeAudio: fake.transcribeAudio }));
vi.mock('./transcriptPolish', () => ({ polishTranscript: fake.polishTranscript }));
vi.mock('../updates/notify', () => ({ notify: fake.notify }));
vi.mock('./hudEscape', () => ({
  holdHudEscape: async (onEscape: () => void) => {
    if (fake.escape.logged) fake.log.push('escape:hold');
    fake.escape.onEscape = onEscape;
  },
  releaseHudEscape: async () => {
    if (fake.escape.logged) fake.log.push('escape:release');
    fake.escape.onEscape = null;
  },
}));
vi.mock('./recorder', () => ({
  collectReleasedCapture: () => fake.log.push('collect'),
  DictationRecorder: class {
    targetAppIdentifier = '';
    constructor(readonly onLevel: (level: number) => void) {
      fake.recorders.push(this);
    }
    start() {
      fake.log.push('capture:start');
      return fake.startResult();
    }
    stop() {
      fake.log.push('capture:stop');
      const result = fake.stopResult();
      if (result instanceof Error) throw result;
      return { chunks: [new Float32Array(16000).fill(0.2)], sampleRate: 16000, targetAppIdentifier: this.targetAppIdentifier };
    }
  },
}));

let controller: typeof import('./controller');
let store: (typeof import('../store/useSettingsStore'))['useSettingsStore'];

function settings(providers: Partial<ProviderSettings>, dictionary: string[] = []) {
  store.setState({ providers: { ...store.getState().providers, ...providers }, dictionary });
}

/** The stage the bar window was sent at each publish. */
const publishedStages = () => {
  const stages: unknown[] = [];
  fake.publishDictationState.mockImplementation(async () => {
    fake.log.push('publish');
    stages.push(store.getState().dictationStage);
  });
  return stages;
};

beforeEach(async () => {
  vi.resetModules();
  vi.clearAllMocks();
  fake.log.length = 0;
  fake.recorders.length = 0;
  fake.startResult = () => Promise.resolve();
  fake.stopResult = () => undefined;
  fake.escape = { onEscape: null, logged: false };
  localStorage.clear();
  controller = await import('./controller');
  store = (await import('../store/useSettingsStore')).useSettingsStore;
  settings({ polishDictation: false, language: 'auto' });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

async function dictate(): Promise<void> {
  controller.startDictation();
  await controller.stopDictation();
}

test('start: microphone first, then target, park, HUD; the level goes to the store and the bar', async () => {
  store.setState({ dictationError: 'old failure', surface: 'idle' });
  controller.startDictation();
  await vi.waitFor(() => expect(fake.log).toContain('publish'));

  expect(fake.log).toEqual(['capture:start', 'get_active_context', 'park_main_for_dictation', 'showDictationHud', 'publish']);
  expect(store.getState()).toMatchObject({ surface: 'dictation', dictationError: null, dictationStage: null });
  const [recorder] = fake.recorders;
  expect(recorder.targetAppIdentifier).toBe('/usr/bin/gedit');
  recorder.onLevel(0.4);
  expect(store.getState().dictationLevel).toBe(0.4);
  expect(fake.publishDictationState).toHaveBeenCalledTimes(2);
  // The next display frame comes too soon after: the bar gets the level at the pace the eye needs.
  recorder.onLevel(0.6);
  expect(store.getState().dictationLevel).toBe(0.4);
  expect(fake.publishDictationState).toHaveBeenCalledTimes(2);
  await controller.stopDictation();
});

test.each([
  ['polish on', { polishDictation: true }, [], ['transcribing', 'polishing', null], false],
  ['polish off with a dictionary', { polishDictation: false }, ['Velora'], ['transcribing', 'polishing', null], true],
  ['polish off, no dictionary', { polishDictation: false }, [], ['transcribing', null], undefined],
] as const)('stop with %s: transcribe, stages, collapse, insert', async (_name, providers, dictionary, stages, dictionaryOnly) => {
  settings({ ...providers, language: 'fr' }, [...dictionary]);
  const published = publishedStages();

  await dictate();

  expect(published.slice(-stages.length)).toEqual(stages);
  expect(fake.transcribeAudio.mock.calls[0][1]).toEqual({ mimeType: 'audio/wav', language: 'fr' });
  expect(fake.transcribeAudio.mock.calls[0][0]).toHaveLength(44 + 32000);
  if (dictionaryOnly === undefined) expect(fake.polishTranscript).not.toHaveBeenCalled();
  else expect(fake.polishTranscript.mock.calls[0]).toEqual(['hello world', dictionary, expect.objectContaining({ id: 'builtin.polish' }), 'natural', '/usr/bin/gedit', dictionaryOnly]);
  const text = dictionaryOnly === undefined ? 'hello world' : 'hello world, polished';
  expect(fake.insertIntoTarget).toHaveBeenCalledWith(text, '/usr/bin/gedit');
  // The released capture is collected once the text is in, never before.
  expect(fake.log.slice(-3)).toEqual(['hideDictationHud', 'insert', 'collect']);
  expect(store.getState()).toMatchObject({ surface: 'idle', dictationLevel: 0, dictationStage: null });
});

test.each([
  ['', 'natural'],
  ['   ', 'natural'],
  ['formal', 'formal'],
])('a default tone of %j reaches the polish as %j', async (tone, sent) => {
  settings({ polishDictation: true, defaultTone: tone });
  await dictate();
  expect(fake.polishTranscript.mock.calls[0][3]).toBe(sent);
});

test('the final text is kept in the history before it is typed, and stays when typing fails', async () => {
  const history = (await import('../history/useHistoryStore')).useHistoryStore;
  fake.insertIntoTarget.mockImplementationOnce(async () => {
    expect(history.getState().entries.map((entry) => entry.text)).toEqual(['hello world']);
    throw new Error('no focused control');
  });
  await dictate();

  fake.transcribeAudio.mockRejectedValueOnce(new Error('boom'));
  await dictate();
  fake.transcribeAudio.mockResolvedValueOnce('second one');
  await dictate();

  expect(history.getState().entries.map(({ text, appIdentifier }) => [text, appIdentifier])).toEqual([
    ['second one', '/usr/bin/gedit'],
    ['hello world', '/usr/bin/gedit'],
  ]);
});

test('a dictation language of "auto" sends no language', async () => {
  await dictate();
  expect(fake.transcribeAudio.mock.calls[0][1]).toEqual({ mimeType: 'audio/wav' });
});

const noAudio = 'No audio was captured. Check the microphone and try speaking a little longer.';
const keptNote = 'Your recording is kept: choose Try again once the service is back.';
const unsetAddress = 'VITE_CONVEX_URL is not set. Point it at your Convex deployment so AI calls can run server-side.';

test.each([
  ['the microphone is refused', () => (fake.startResult = () => Promise.reject(new DictationError('Microphone access was denied. Grant microphone permission in Settings.'))), 'Microphone access was denied. Grant microphone permission in Settings.'],
  ['the recording is too short', () => (fake.stopResult = () => new DictationError(noAudio)), noAudio],
  ['no deployment is configured', () => fake.transcribeAudio.mockRejectedValueOnce(new Error(unsetAddress)), unsetAddress, true],
  ['transcription fails with a non-error', () => fake.transcribeAudio.mockRejectedValueOnce('503'), 'Transcription failed. Please try again.', true],
  ['the transcript is empty after clean-up', () => fake.transcribeAudio.mockResolvedValueOnce('  um  '), 'Transcription completed but returned no text.'],
  [
    'the transcript is empty after clean-up with polish on',
    () => {
      settings({ polishDictation: true });
      fake.transcribeAudio.mockResolvedValueOnce('  um  ');
    },
    'Transcription completed but returned no text.',
  ],
  ['the insertion fails', () => fake.insertIntoTarget.mockRejectedValueOnce(new Error('no focused control')), 'Dictation failed.'],
])('when %s the HUD and a notification show the message', async (_name, arrange, message, kept = false) => {
  arrange();
  const published = publishedStages();

  await dictate();

  expect(store.getState()).toMatchObject({ surface: 'dictation', dictationError: message, dictationStage: null });
  expect(store.getState().dictationRetryId !== null).toBe(kept);
  expect(fake.notify).toHaveBeenCalledWith('Dictation failed', kept ? `${message} ${keptNote}` : message);
  expect(fake.log.slice(-4)).toEqual(['showDictationHud', 'publish', 'notify', 'collect']);
  expect(published[published.length - 1]).toBeNull();
  if (fake.log.includes('capture:stop')) expect(fake.log.indexOf('capture:stop')).toBeLessThan(fake.log.indexOf('notify'));
  if (message !== 'Dictation failed.') expect(fake.insertIntoTarget).not.toHaveBeenCalled();
});

test('the backend timeout reaches the HUD word for word', async () => {
  fake.transcribeAudio.mockRejectedValueOnce(new Error('The AI backend did not respond in time. Please try again.'));
  await dictate();
  expect(store.getState().dictationError).toBe('The AI backend did not respond in time. Please try again.');
});

test('a press while transcribing is ignored and its release joins the running stop', async () => {
  const transcript = fake.deferred<string>();
  fake.transcribeAudio.mockReturnValueOnce(transcript.promise);
  controller.startDictation();
  const firstStop = controller.stopDictation();
  await vi.waitFor(() => expect(fake.transcribeAudio).toHaveBeenCalled());

  controller.startDictation();
  const secondStop = controller.stopDictation();
  transcript.resolve('hello');
  await Promise.all([firstStop, secondStop]);

  expect(fake.recorders).toHaveLength(1);
  expect(fake.log.filter((entry) => entry === 'capture:stop')).toHaveLength(1);
  expect(fake.insertIntoTarget).toHaveBeenCalledOnce();
});

test('a release during the start stops right after the start has finished', async () => {
  const opened = fake.deferred<void>();
  fake.startResult = () => opened.promise;
  controller.startDictation();
  const stopping = controller.stopDictation();
  await vi.waitFor(() => expect(fake.log).toContain('capture:start'));
  controller.startDictation();

  expect(fake.log).not.toContain('capture:stop');
  opened.resolve();
  await stopping;

  expect(fake.recorders).toHaveLength(1);
  expect(fake.insertIntoTarget).toHaveBeenCalledWith('hello world', '/usr/bin/gedit');
});

test('a press after a shown failure starts afresh; dismissing returns to the presence bar', async () => {
  fake.transcribeAudio.mockRejectedValueOnce(new Error('boom'));
  await dictate();
  await dictate();
  expect(fake.insertIntoTarget).toHaveBeenCalledOnce();

  store.setState({ dictationError: 'boom', surface: 'dictation' });
  await controller.dismissDictationError();
  expect(store.getState()).toMatchObject({ dictationError: null, surface: 'idle' });
  expect(fake.log[fake.log.length - 1]).toBe('hideDictationHud');
});

test('Escape is held from the HUD coming up until it collapses, before the text is typed', async () => {
  fake.escape.logged = true;
  await dictate();
  const order = fake.log.filter((entry) => /^(escape|showDictationHud|hideDictationHud|insert)/.test(entry));
  expect(order).toEqual(['escape:hold', 'showDictationHud', 'escape:release', 'hideDictationHud', 'insert']);
  expect(fake.escape.onEscape).toBeNull();
});

test('the dictation key pressed while a dictation listens stops and inserts it; its release adds nothing', async () => {
  await controller.toggleDictation();
  controller.dictationKeyPressed();
  await controller.stopDictation();

  expect(fake.recorders).toHaveLength(1);
  expect(fake.insertIntoTarget).toHaveBeenCalledOnce();
  controller.dictationKeyPressed();
  await controller.stopDictation();
  expect(fake.recorders).toHaveLength(2);
});

test.each([
  ['listening', false],
  ['transcribing', true],
] as const)('Escape while %s drops the dictation: nothing typed, kept or reported', async (_name, transcribing) => {
  const transcript = fake.deferred<string>();
  await controller.toggleDictation();
  await vi.waitFor(() => expect(fake.escape.onEscape).not.toBeNull());
  if (transcribing) {
    fake.transcribeAudio.mockReturnValueOnce(transcript.promise);
    void controller.stopDictation();
    await vi.waitFor(() => expect(fake.transcribeAudio).toHaveBeenCalled());
  }
  const { useHistoryStore } = await import('../history/useHistoryStore');
  const entries = useHistoryStore.getState().entries.length;

  fake.escape.onEscape!();
  await vi.waitFor(() => expect(fake.escape.onEscape).toBeNull());
  transcript.resolve('hello');
  await controller.stopDictation();

  expect(store.getState()).toMatchObject({ surface: 'idle', dictationError: null });
  expect(fake.insertIntoTarget).not.toHaveBeenCalled();
  expect(fake.notify).not.toHaveBeenCalled();
  expect(useHistoryStore.getState().entries).toHaveLength(entries);
  expect(fake.log).toContain('hideDictationHud');
  expect(controller.dictationInProgress()).toBe(false);
});

test('Escape on a shown failure dismisses it and lets Escape go', async () => {
  fake.transcribeAudio.mockRejectedValueOnce(new Error('boom'));
  await dictate();
  expect(store.getState().dictationError).toBe('boom');
  expect(fake.escape.onEscape).not.toBeNull();

  fake.escape.onEscape!();
  await vi.waitFor(() => expect(store.getState()).toMatchObject({ dictationError: null, surface: 'idle' }));
  expect(fake.escape.onEscape).toBeNull();
});

describe('a recording whose transcription failed', () => {
  const pending = async () => (await import('../history/pendingRecordings')).usePendingRecordings;
  const history = async () => (await import('../history/useHistoryStore')).useHistoryStore;
  const keptOnDisk = { id: '1700000000000-0a1b2c3d', appIdentifier: '/usr/bin/mousepad', language: 'fr', durationMs: 1000, keptAt: 1 };

  beforeEach(() => {
    settings({ language: 'fr' });
    fake.invoke.mockImplementation(async (name: string): Promise<unknown> => {
      fake.log.push(name);
      if (name === 'get_active_context') return { appIdentifier: '/usr/bin/mousepad', appName: 'mousepad', windowTitle: '' };
      if (name === 'keep_pending_recording') return keptOnDisk;
      if (name === 'list_pending_recordings') return [keptOnDisk];
      return null;
    });
    fake.transcribeAudio.mockRejectedValueOnce(new Error('The AI backend could not be reached.'));
  });

  test('is kept on disk with its target and language before the failure is reported, and sent again into the application in front', async () => {
    await dictate();
    expect(fake.log.indexOf('keep_pending_recording')).toBeLessThan(fake.log.indexOf('notify'));
    const keep = (fake.invoke.mock.calls as unknown[][]).find(([name]) => name === 'keep_pending_recording')![1] as Record<string, unknown>;
    expect(keep).toMatchObject({ appIdentifier: '/usr/bin/mousepad', language: 'fr', durationMs: 1000 });
    expect(atob(keep.audio as string).slice(0, 4)).toBe('RIFF');
    expect(store.getState().dictationRetryId).toBe(keptOnDisk.id);
    const sentWav = fake.transcribeAudio.mock.calls[0][0];

    fake.log.length = 0;
    await controller.retryShownFailure();

    expect(fake.transcribeAudio).toHaveBeenLastCalledWith(sentWav, { mimeType: 'audio/wav', language: 'fr' });
    expect(fake.insertText).toHaveBeenCalledWith('hello world');
    expect(fake.log).toContain('discard_pending_recording');
    expect(fake.log.indexOf('get_active_context')).toBeLessThan(fake.log.indexOf('insertText'));
    expect((await pending()).getState().entries).toEqual([]);
    expect((await history()).getState().entries[0]).toMatchObject({ text: 'hello world', appIdentifier: '/usr/bin/mousepad' });
    expect(store.getState()).toMatchObject({ surface: 'idle', dictationError: null, dictationRetryId: null });
  });

  test('sent again from the dashboard in front, its text is copied with a notification and the dashboard stays', async () => {
    await dictate();
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    fake.notify.mockClear();
    fake.showDictationHud.mockClear();
    await controller.retryPendingRecording(keptOnDisk.id);
    expect(fake.insertText).not.toHaveBeenCalled();
    expect(fake.invoke).toHaveBeenCalledWith('write_clipboard', { text: 'hello world' });
    expect(fake.notify).toHaveBeenCalledWith('Copied', expect.stringContaining('clipboard'));
    expect(fake.showDictationHud).not.toHaveBeenCalled();
    expect(fake.hideDictationHud).not.toHaveBeenCalled();
  });

  test('failing again, it stays kept and the HUD offers to try again', async () => {
    await dictate();
    fake.transcribeAudio.mockRejectedValueOnce(new Error('Still down.'));
    await controller.retryShownFailure();
    expect(store.getState()).toMatchObject({ dictationError: 'Still down.', dictationRetryId: keptOnDisk.id });
    expect(fake.log).not.toContain('discard_pending_recording');
    expect((await pending()).getState().entries.map((entry) => entry.id)).toEqual([keptOnDisk.id]);
  });

  test('is not kept while the dictation history is off, nor after a dictation abandoned with Escape', async () => {
    (await history()).getState().setEnabled(false);
    await dictate();
    expect(store.getState().dictationRetryId).toBeNull();

    (await history()).getState().setEnabled(true);
    const transcript = fake.deferred<string>();
    fake.transcribeAudio.mockReturnValueOnce(transcript.promise);
    controller.startDictation();
    const stopping = controller.stopDictation();
    await vi.waitFor(() => expect(fake.transcribeAudio).toHaveBeenCalledTimes(2));
    await controller.dismissDictation();
    transcript.reject(new Error('late failure'));
    await stopping;
    expect(fake.log).not.toContain('keep_pending_recording');
  });
});

test.each([
  [false, '/usr/bin/gedit', 'insert'],
  [false, '', 'copy'],
  [true, '/usr/bin/gedit', 'copy'],
] as const)('with Parlex in front %s and %j active, a text sent again is to %s', (parlexInFront, app, destination) => {
  expect(controller.retryDestination(parlexInFront, app)).toBe(destination);
});
