import { BACKEND_TIMEOUT_MS, requestCompletion, transcribeAudio } from './aiBackend';

const completion = { messages: [{ role: 'user' as const, content: 'hi' }], temperature: 0.4 };

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubEnv('VITE_CONVEX_URL', 'https://quiet-backend.example');
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
});

test.each([
  ['transcription', () => transcribeAudio(new Uint8Array(44), { mimeType: 'audio/wav' })],
  ['completion', () => requestCompletion(completion)],
])('a %s the backend never answers fails after the limit with the timeout text', async (_name, call) => {
  vi.stubGlobal('fetch', vi.fn(() => new Promise<never>(() => undefined)));
  const outcome = call().then(
    () => 'answered',
    (error: Error) => error.message,
  );

  await vi.advanceTimersByTimeAsync(BACKEND_TIMEOUT_MS - 1);
  const early = await Promise.race([outcome, Promise.resolve('pending')]);
  await vi.advanceTimersByTimeAsync(1);

  expect(early).toBe('pending');
  await expect(outcome).resolves.toBe('The AI backend did not respond in time. Please try again.');
});

test('an answer in time leaves no timer behind', async () => {
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => new Response(JSON.stringify({ status: 'success', value: { text: 'ok' }, logLines: [] }))),
  );
  await expect(requestCompletion(completion)).resolves.toEqual({ text: 'ok' });
  expect(vi.getTimerCount()).toBe(0);
});
