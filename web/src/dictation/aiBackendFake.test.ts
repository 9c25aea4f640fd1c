// The fake backend's own contract, as end-to-end tests drive it over HTTP from outside.
import { startFakeBackend, type FakeBackend } from '../../../tests/fixtures/fake-backend/server.mjs';

let backend: FakeBackend;

beforeAll(async () => {
  backend = await startFakeBackend();
});

afterAll(() => backend.close());

beforeEach(() => backend.reset());

const action = (path: string, args: unknown, headers: Record<string, string> = {}) =>
  fetch(`${backend.url}/api/action`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...headers },
    body: JSON.stringify({ path, format: 'convex_encoded_json', args: [args] }),
  });

test('answers are scripted and calls read back over the control endpoints', async () => {
  const scripted = await fetch(`${backend.url}/__script`, {
    method: 'POST',
    body: JSON.stringify([
      { path: 'ai:complete', result: { text: 'polished' } },
      { path: 'ai:transcribe', result: { text: 'raw' } },
    ]),
  });
  expect(scripted.status).toBe(200);

  const transcribed = await action('ai:transcribe', { audio: 'AAAA', mimeType: 'audio/wav' });
  const completed = await action('ai:complete', { messages: [], temperature: 0.2 });
  const unscripted = await action('ai:complete', { messages: [], temperature: 0.2 });

  expect(await transcribed.json()).toEqual({ status: 'success', value: { text: 'raw' }, logLines: [] });
  expect(await completed.json()).toEqual({ status: 'success', value: { text: 'polished' }, logLines: [] });
  expect(unscripted.status).toBe(560);
  expect(await unscripted.json()).toMatchObject({
    status: 'error',
    errorMessage: 'fake backend: no scripted answer for ai:complete',
  });
  const recorded = await (await fetch(`${backend.url}/__requests`)).json();
  expect(recorded.map((call: { path: string }) => call.path)).toEqual(['ai:transcribe', 'ai:complete', 'ai:complete']);
  expect(recorded[0].args).toEqual({ audio: 'AAAA', mimeType: 'audio/wav' });
});

test.each([
  ['the app origin is admitted', 'parlex://app', 'parlex://app'],
  ['another origin is not', 'https://elsewhere.example', null],
])('preflight: %s', async (_name, origin, allowed) => {
  const preflight = await fetch(`${backend.url}/api/action`, {
    method: 'OPTIONS',
    headers: {
      Origin: origin,
      'Access-Control-Request-Method': 'POST',
      'Access-Control-Request-Headers': 'content-type,convex-client',
    },
  });
  expect(preflight.status).toBe(204);
  expect(preflight.headers.get('access-control-allow-origin')).toBe(allowed);
  if (allowed) expect(preflight.headers.get('access-control-allow-headers')).toBe('content-type,convex-client');

  backend.script({ result: null });
  const call = await action('ai:complete', {}, { Origin: origin });
  expect(call.headers.get('access-control-allow-origin')).toBe(allowed);
});
