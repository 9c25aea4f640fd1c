import { DEFAULT_STATUS, startFakeBackend, type FakeBackend } from '../../../tests/fixtures/fake-backend/server.mjs';
import { readAiStatus, requestCompletion, transcribeAudio } from './aiBackend';
import { BackendError } from './backendFetch';
import { setCurrentLanguage } from '../locales/i18n';
import { transcriptionLanguage } from './transcriptLanguages';

let backend: FakeBackend;

beforeAll(async () => {
  backend = await startFakeBackend();
});

afterAll(() => backend.close());

beforeEach(() => {
  backend.reset();
  vi.stubEnv('VITE_CONVEX_URL', backend.url);
});

afterEach(() => {
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

const wav = (length: number) => Uint8Array.from({ length }, (_, i) => i % 251);

describe('transcribeAudio', () => {
  test.each([
    ['auto', undefined],
    ['fr', 'fr'],
  ])('language setting %s sends language %s', async (setting, sent) => {
    backend.script({ path: 'ai:transcribe', result: { text: 'Bonjour' } });
    const bytes = wav(8236);

    const text = await transcribeAudio(bytes, { mimeType: 'audio/wav', language: transcriptionLanguage(setting) });

    expect(text).toBe('Bonjour');
    const [call] = backend.requests();
    expect(call.path).toBe('ai:transcribe');
    const expectedArgs: Record<string, unknown> = { audio: Buffer.from(bytes).toString('base64'), mimeType: 'audio/wav' };
    if (sent !== undefined) expectedArgs.language = sent;
    expect(call.args).toEqual(expectedArgs);
    expect(call.args.audio).toHaveLength(10984);
    expect(JSON.parse(call.body)).toMatchObject({ format: 'convex_encoded_json', args: [expectedArgs] });
    expect(call.headers['convex-client']).toMatch(/^npm-/);
  });

  test('an empty transcript passes through', async () => {
    backend.script({ result: { text: '' } });
    await expect(transcribeAudio(wav(44), { mimeType: 'audio/wav' })).resolves.toBe('');
  });

  test.each([
    ['no text', { language: 'en' }],
    ['non-string text', { text: 42 }],
    ['null', null],
  ])('a result with %s rejects with the transcription failure text', async (_name, result) => {
    backend.script({ result });
    await expect(transcribeAudio(wav(44), { mimeType: 'audio/wav' })).rejects.toThrow(
      'Transcription failed. Please try again.',
    );
  });
});

describe('requestCompletion', () => {
  test('passes messages and temperature unchanged and resolves to the whole result', async () => {
    const args = {
      messages: [
        { role: 'system' as const, content: 'Be brief.' },
        { role: 'user' as const, content: 'Say "hi"\n\n{{tone}} — ça va?' },
      ],
      temperature: 0.4,
    };
    backend.script({ path: 'ai:complete', result: { text: 'hi', model: 'x' } });

    await expect(requestCompletion(args)).resolves.toEqual({ text: 'hi', model: 'x' });
    const [call] = backend.requests();
    expect(call.path).toBe('ai:complete');
    expect(call.args).toEqual(args);
  });
});

describe('backend failures', () => {
  const completion = () => requestCompletion({ messages: [{ role: 'user', content: 'x' }], temperature: 0.2 });
  const transcription = () => transcribeAudio(wav(44), { mimeType: 'audio/wav' });
  const UNREADABLE = 'The AI backend sent an answer Parlex could not read. Please try again.';

  test.each([
    ['a function error', { error: 'Model unavailable' }, 'Model unavailable'],
    ['a function error with data', { error: 'Quota exceeded', errorData: { retryAfter: 30 } }, 'Quota exceeded'],
    ['an HTML error page', { httpStatus: 500, body: '<html><body>Bad gateway</body></html>' },
      'The AI backend failed (HTTP 500). Please try again.'],
    ['a truncated answer', { malformed: true }, UNREADABLE],
    ['a body that is not an object', { httpStatus: 200, body: '[1, 2]' }, UNREADABLE],
    ['an answer of unknown status', { httpStatus: 200, body: '{"status": "pending"}' }, UNREADABLE],
    ['a value the client cannot decode', { httpStatus: 200, body: '{"status": "success", "value": {"$weird": 1}}' }, UNREADABLE],
    ['a connection dropped mid-answer', { drop: true }, 'Could not reach the AI backend. Check the connection and try again.'],
  ] as const)('%s rejects with its own message, never a parser text', async (_name, answer, message) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    backend.script(answer);
    await expect(completion()).rejects.toThrow(message);
    backend.script(answer);
    await expect(transcription()).rejects.toThrow(message);
  });

  test('a completion without a text is unreadable', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    backend.script({ result: { answer: 'hi' } });
    await expect(completion()).rejects.toThrow(UNREADABLE);
  });

  test('a refused connection rejects as unreachable, in the interface language', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.stubEnv('VITE_CONVEX_URL', 'http://127.0.0.1:9');
    setCurrentLanguage('fr');
    try {
      await expect(completion()).rejects.toThrow("Impossible de joindre le service d'IA. Vérifiez la connexion et réessayez.");
    } finally {
      setCurrentLanguage('en');
    }
    expect(warn).toHaveBeenCalledWith('AI backend unreachable:', expect.anything());
  });
});

describe('a backend without an AI service', () => {
  test('fails every call with Parlex\'s own message, which points at the Providers page', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const answer = {
      error: 'No API key is set for https://api.openai.com/v1: set OPENAI_API_KEY or api_key in /home/u/.config/parlex/backend.ini.',
      errorData: { code: 'notConfigured' },
    };
    for (const call of [
      () => transcribeAudio(wav(44), { mimeType: 'audio/wav' }),
      () => requestCompletion({ messages: [{ role: 'user', content: 'x' }], temperature: 0.4 }),
    ]) {
      backend.script(answer);
      const failure = await call().catch((error: unknown) => error);
      expect(failure).toBeInstanceOf(BackendError);
      expect((failure as BackendError).message).toBe(
        'No AI service is configured. Add one on the Providers page.',
      );
      expect((failure as BackendError).setupProblem).toBe('notConfigured');
    }
  });
});

describe('readAiStatus', () => {
  test('asks ai:status, with a connection check only when told', async () => {
    await expect(readAiStatus()).resolves.toEqual(DEFAULT_STATUS);
    const checked = await readAiStatus({ check: true });
    expect(checked.check).toEqual({ ok: true, problem: null, httpStatus: null });
    expect(backend.requests().map((call) => [call.path, call.args])).toEqual([
      ['ai:status', {}],
      ['ai:status', { check: true }],
    ]);
  });

  test('a status answer never takes an answer queued for a dictation', async () => {
    backend.script({ result: { text: 'for the dictation' } });
    await expect(readAiStatus()).resolves.toEqual(DEFAULT_STATUS);
    await expect(transcribeAudio(wav(44), { mimeType: 'audio/wav' })).resolves.toBe('for the dictation');
  });

  test.each([
    ['a value that is no status', { path: 'ai:status', result: { text: 'hi' } }, null],
    ['a status with a key of the wrong type', { path: 'ai:status', result: { ...DEFAULT_STATUS, host: 7 } }, null],
    ['an older backend that does not know the action', { path: 'ai:status', error: 'Unknown action "ai:status"' }, null],
  ])('%s rejects without a setup problem', async (_name, answer, problem) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    backend.script(answer);
    const failure = await readAiStatus().catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as BackendError).setupProblem ?? null).toBe(problem);
  });

  test('no backend answering is an unreachable backend', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.stubEnv('VITE_CONVEX_URL', 'http://127.0.0.1:9');
    const failure = await readAiStatus().catch((error: unknown) => error);
    expect((failure as BackendError).setupProblem).toBe('unreachable');
  });
});

describe('without a deployment address', () => {
  const UNSET_ADDRESS =
    'VITE_CONVEX_URL is not set. Point it at your Convex deployment so AI calls can run server-side.';

  test('every call rejects with the fixed message and sends nothing', async () => {
    vi.stubEnv('VITE_CONVEX_URL', '');
    const fetchSpy = vi.spyOn(globalThis, 'fetch');

    const transcription = transcribeAudio(wav(44), { mimeType: 'audio/wav' });
    const completion = requestCompletion({ messages: [{ role: 'user', content: 'x' }], temperature: 0.4 });

    await expect(transcription).rejects.toThrow(new Error(UNSET_ADDRESS));
    await expect(completion).rejects.toThrow(new Error(UNSET_ADDRESS));
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(backend.requests()).toEqual([]);
  });
});
