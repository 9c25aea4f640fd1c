/// <reference types="vite/client" />
import { convexTest } from 'convex-test';
import { readFileSync } from 'node:fs';
import { ConvexError } from 'convex/values';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { api } from './_generated/api';
import { providerSettings, withoutSecrets } from './provider';
import { startFakeOpenAi } from '../../tests/fixtures/fake-openai/server.mjs';

const modules = import.meta.glob('./**/*.*s');
const defaults = JSON.parse(readFileSync(new URL('../../tests/fixtures/backend-defaults.json', import.meta.url), 'utf8'));
const KEY = 'sk-test-4f9a8b7c6d5e';

type FakeRequest = {
  kind: string;
  authorization: string | null;
  fields: Record<string, string> | null;
  file: { name: string; type: string; bytes: Uint8Array } | null;
  json: { model: string; messages: unknown[]; temperature: number } | null;
};
type FakeOpenAi = {
  url: string;
  requests(): FakeRequest[];
  script(answer: object | object[]): void;
  reset(): void;
  close(): Promise<void>;
};

/** A tiny 16 kHz mono WAV file: 44 header bytes and four samples. */
function wavBytes(): Uint8Array {
  const bytes = new Uint8Array(52);
  bytes.set(new TextEncoder().encode('RIFF'), 0);
  bytes.set(new TextEncoder().encode('WAVEfmt '), 8);
  bytes.set([1, 2, 3, 4, 5, 6, 7, 8], 44);
  return bytes;
}
const base64 = (bytes: Uint8Array) => Buffer.from(bytes).toString('base64');

let upstream: FakeOpenAi;

beforeAll(async () => {
  upstream = await startFakeOpenAi({ apiKey: KEY });
});
afterAll(() => upstream.close());
beforeEach(() => {
  upstream.reset();
  vi.stubEnv('OPENAI_BASE_URL', upstream.url);
  vi.stubEnv('OPENAI_API_KEY', KEY);
  vi.stubEnv('PARLEX_TRANSCRIBE_MODEL', 'test-whisper');
  vi.stubEnv('PARLEX_CHAT_MODEL', 'test-chat');
  vi.stubEnv('PARLEX_UPSTREAM_TIMEOUT', '');
});
afterEach(() => {
  vi.unstubAllEnvs();
});

describe('ai:transcribe', () => {
  test('uploads the WAV file with the configured model and returns the transcript', async () => {
    upstream.script({ text: 'hello world' });
    const t = convexTest(undefined, modules);
    const result = await t.action(api.ai.transcribe, { audio: base64(wavBytes()), mimeType: 'audio/wav', language: 'fr' });
    expect(result).toEqual({ text: 'hello world' });

    const [call] = upstream.requests();
    expect(upstream.requests()).toHaveLength(1);
    expect(call.kind).toBe('transcription');
    expect(call.authorization).toBe(`Bearer ${KEY}`);
    expect(call.fields).toEqual({ model: 'test-whisper', language: 'fr', response_format: 'json' });
    expect(call.file?.name).toBe('audio.wav');
    expect(call.file?.type).toBe('audio/wav');
    expect(Buffer.from(call.file!.bytes)).toEqual(Buffer.from(wavBytes()));
  });

  test('sends no language field when the app sends none, and passes an empty transcript through', async () => {
    upstream.script({ text: '' });
    const t = convexTest(undefined, modules);
    expect(await t.action(api.ai.transcribe, { audio: base64(wavBytes()), mimeType: 'audio/wav' })).toEqual({ text: '' });
    expect(upstream.requests()[0].fields).toEqual({ model: 'test-whisper', response_format: 'json' });
  });

  test.each([
    ['audio that is not base64', { audio: 'not base64!', mimeType: 'audio/wav' }, /not valid base64/],
    ['audio of another type', { audio: base64(wavBytes()), mimeType: 'video/mp4' }, /Unsupported audio type "video\/mp4"/],
  ])('refuses %s without calling the service', async (_name, args, message) => {
    const t = convexTest(undefined, modules);
    await expect(t.action(api.ai.transcribe, args)).rejects.toThrow(message);
    expect(upstream.requests()).toHaveLength(0);
  });
});

describe('ai:complete', () => {
  test('sends the messages, temperature and configured model; returns the first choice', async () => {
    upstream.script({ content: 'Hello, world.' });
    const t = convexTest(undefined, modules);
    const messages = [
      { role: 'system' as const, content: 'You polish dictated speech.' },
      { role: 'user' as const, content: 'hello world' },
    ];
    expect(await t.action(api.ai.complete, { messages, temperature: 0.4 })).toEqual({ text: 'Hello, world.' });
    const [call] = upstream.requests();
    expect(call.authorization).toBe(`Bearer ${KEY}`);
    expect(call.json).toEqual({ model: 'test-chat', messages, temperature: 0.4 });
  });

  test.each([
    ['an assistant message', { messages: [{ role: 'assistant', content: 'x' }], temperature: 0.4 }],
    ['no temperature', { messages: [{ role: 'user', content: 'x' }] }],
    ['a model chosen by the caller', { messages: [{ role: 'user', content: 'x' }], temperature: 0.4, model: 'other' }],
  ])('refuses arguments with %s', async (_name, args) => {
    const t = convexTest(undefined, modules);
    await expect(t.action(api.ai.complete, args as never)).rejects.toThrow();
    expect(upstream.requests()).toHaveLength(0);
  });

  test('refuses an empty conversation', async () => {
    const t = convexTest(undefined, modules);
    await expect(t.action(api.ai.complete, { messages: [], temperature: 0.4 })).rejects.toThrow(/at least one message/);
  });
});

describe('service failures come back as readable errors without the key', () => {
  const complete = () =>
    convexTest(undefined, modules).action(api.ai.complete, { messages: [{ role: 'user', content: 'x' }], temperature: 0.4 });

  test.each([
    ['a wrong key', () => vi.stubEnv('OPENAI_API_KEY', 'sk-wrong-1234567890'), null, /^The AI service answered HTTP 401 Unauthorized: Incorrect API key provided: \[redacted\]/],
    ['a rate limit', null, { status: 429, message: 'Rate limit reached for requests' }, /HTTP 429 Too Many Requests: Rate limit reached for requests$/],
    ['a server fault with a plain body', null, { status: 500, body: 'upstream exploded' }, /HTTP 500 Internal Server Error: upstream exploded$/],
    ['a server fault with an HTML page', null, { status: 502, body: '<html><body>Bad gateway</body></html>' }, /HTTP 502 Bad Gateway\.$/],
    ['an answer that is not JSON', null, { notJson: true }, /answer that is not JSON/],
    ['an answer without a choice', null, { body: '{"choices": []}' }, /without a message/],
    ['an answer that never ends', null, { endless: true }, /too large/],
  ])('%s', async (_name, setUp, answer, message) => {
    setUp?.();
    if (answer) upstream.script(answer);
    const failure = await complete().catch((error: Error) => error);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toMatch(message);
    expect((failure as Error).message).not.toMatch(/sk-wrong|sk-test/);
  });

  test('a service that does not answer in time', async () => {
    vi.stubEnv('PARLEX_UPSTREAM_TIMEOUT', '0.3');
    upstream.script({ hang: true });
    await expect(complete()).rejects.toThrow(`The AI service at ${upstream.url} did not answer within 0.3 seconds.`);
  });

  test('a service that refuses the connection', async () => {
    const closed = await startFakeOpenAi();
    await closed.close();
    vi.stubEnv('OPENAI_BASE_URL', closed.url);
    await expect(complete()).rejects.toThrow(`Could not reach the AI service at ${closed.url} (connection refused).`);
  });
});

describe('without a service set up', () => {
  test('ai:transcribe and ai:complete fail with data the app recognises, and call nothing', async () => {
    vi.stubEnv('OPENAI_API_KEY', '');
    vi.stubEnv('OPENAI_BASE_URL', '');
    const t = convexTest(undefined, modules);
    for (const call of [
      () => t.action(api.ai.transcribe, { audio: base64(wavBytes()), mimeType: 'audio/wav' }),
      () => t.action(api.ai.complete, { messages: [{ role: 'user', content: 'x' }], temperature: 0.4 }),
    ]) {
      const failure = await call().catch((error: unknown) => error);
      expect(failure).toBeInstanceOf(ConvexError);
      expect((failure as ConvexError<{ code: string }>).data.code).toBe('notConfigured');
    }
    expect(upstream.requests()).toHaveLength(0);
  });
});

describe('ai:status', () => {
  test.each([
    ['no key for the public service', { OPENAI_API_KEY: '', OPENAI_BASE_URL: '' }, false, 'api.openai.com', null],
    ['a service that needs no key', { OPENAI_API_KEY: '', OPENAI_BASE_URL: 'http://127.0.0.1:8080/v1' }, true, '127.0.0.1:8080', null],
    [
      'an address with credentials',
      { OPENAI_BASE_URL: 'https://me:hunter2@llm.example:8443/v1' },
      true,
      'llm.example:8443',
      null,
    ],
    ['an address that is none', { OPENAI_BASE_URL: 'llm.example/v1' }, false, null, 'OPENAI_BASE_URL is not an http or https address.'],
  ])('%s', async (_name, env, isConfigured, host, problem) => {
    for (const [name, value] of Object.entries(env)) vi.stubEnv(name, value);
    const t = convexTest(undefined, modules);
    const status = await t.action(api.ai.status, {});
    expect(status).toEqual({
      configured: isConfigured,
      host,
      transcribeModel: 'test-whisper',
      chatModel: 'test-chat',
      lastCallSucceeded: null,
      settingsProblem: problem,
    });
    expect(JSON.stringify(status)).not.toMatch(/sk-test|hunter2|\/v1/);
    expect(upstream.requests()).toHaveLength(0);
  });

  test('says how the last call went, for the settings it was made with', async () => {
    const t = convexTest(undefined, modules);
    const complete = () => t.action(api.ai.complete, { messages: [{ role: 'user', content: 'x' }], temperature: 0.4 });
    upstream.script({ content: 'Hi.' });
    await complete();
    expect((await t.action(api.ai.status, {})).lastCallSucceeded).toBe(true);
    upstream.script({ status: 500, body: 'down' });
    await complete().catch(() => undefined);
    expect((await t.action(api.ai.status, {})).lastCallSucceeded).toBe(false);
    vi.stubEnv('PARLEX_CHAT_MODEL', 'another-chat');
    expect((await t.action(api.ai.status, {})).lastCallSucceeded).toBeNull();
  });

  test.each([
    ['a service that answers', () => upstream.script({ kind: 'chat', content: 'OK' }), { ok: true, problem: null, httpStatus: null }],
    ['a wrong key', () => vi.stubEnv('OPENAI_API_KEY', 'sk-wrong-1234567890'), { ok: false, problem: 'unauthorized', httpStatus: 401 }],
    ['a model the service does not know', () => upstream.script({ status: 404, message: 'no such model' }), { ok: false, problem: 'notFound', httpStatus: 404 }],
    ['an answer that is not JSON', () => upstream.script({ notJson: true }), { ok: false, problem: 'unreadable', httpStatus: null }],
  ])('a check makes one small call: %s', async (_name, setUp, check) => {
    setUp();
    const t = convexTest(undefined, modules);
    const status = await t.action(api.ai.status, { check: true });
    expect(status.check).toEqual(check);
    expect(status.lastCallSucceeded).toBe(check.ok);
    const [call] = upstream.requests();
    expect(upstream.requests()).toHaveLength(1);
    expect(call.kind).toBe('chat');
    expect(call.json?.messages).toEqual([{ role: 'user', content: 'Reply with the word OK.' }]);
  });

  test('a check without a service set up calls nothing', async () => {
    vi.stubEnv('OPENAI_API_KEY', '');
    vi.stubEnv('OPENAI_BASE_URL', '');
    const t = convexTest(undefined, modules);
    const status = await t.action(api.ai.status, { check: true });
    expect(status.configured).toBe(false);
    expect(status.check).toBeUndefined();
    expect(upstream.requests()).toHaveLength(0);
  });
});

describe('settings', () => {
  test.each([
    // The defaults parlex-backend has too: both suites check them against one table.
    [{}, { baseUrl: defaults.baseUrl, apiKey: '', transcribeModel: defaults.transcribeModel, chatModel: defaults.chatModel, timeoutMs: defaults.timeoutSeconds * 1000 }],
    [
      { OPENAI_BASE_URL: ' http://localhost:8080/v1/ ', OPENAI_API_KEY: ' k ', PARLEX_CHAT_MODEL: 'llama', PARLEX_UPSTREAM_TIMEOUT: '30' },
      { baseUrl: 'http://localhost:8080/v1', apiKey: 'k', transcribeModel: 'whisper-1', chatModel: 'llama', timeoutMs: 30_000 },
    ],
    [{ PARLEX_UPSTREAM_TIMEOUT: 'soon' }, expect.objectContaining({ timeoutMs: 110_000 })],
  ])('%j gives %j', (env, settings) => {
    expect(providerSettings(env)).toEqual(settings);
  });

  test('secrets are removed from texts: the key, bearer tokens and secret-key shapes', () => {
    expect(withoutSecrets('key abc12345 and Bearer xyz.789 and sk-proj-AbCdEf123456', 'abc12345')).toBe(
      'key [redacted] and Bearer [redacted] and [redacted]',
    );
    expect(withoutSecrets('Incorrect API key provided: k. Check the key.', 'k')).toBe(
      'Incorrect API key provided: [redacted]. Check the key.',
    );
    expect(withoutSecrets('a.b+c() in a.b+c()x', 'a.b+c()')).toBe('[redacted] in a.b+c()x');
  });
});
