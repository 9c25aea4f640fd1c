// parlex-backend, the local AI backend, between Parlex and a fake OpenAI-compatible service.
import { test, before, after, beforeEach, describe } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { appendFileSync, mkdtempSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone, shortcutRegistered } from './harness.mjs';
import { desktop } from './driver.mjs';
import { gtkField } from './desktop.mjs';
import { speechLikeWav, describeWav } from './audio.mjs';

const { startFakeOpenAi } = await import(join(root, 'tests', 'fixtures', 'fake-openai', 'server.mjs'));

const serverBinary = join(root, 'build', 'parlex-backend');
const KEY = 'sk-e2e-7Hq2ZkP9wX4mN8vR';
const APP = 'parlex://app';
const POLISH_PROMPT_START = 'You polish dictated speech before it is inserted.';

/**
 * Starts parlex-backend with a config folder of its own; resolves once it listens.
 * `file` is written as its settings file first; `env` adds to the environment.
 */
async function startServer({ env = {}, args = ['--listen', '127.0.0.1:0'], file } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'parlex-backend-'));
  const config = join(home, 'config');
  if (file !== undefined) {
    mkdirSync(join(config, 'parlex'), { recursive: true });
    writeFileSync(join(config, 'parlex', 'backend.ini'), file, { mode: 0o600 });
  }
  const proc = spawn(serverBinary, args, {
    env: { PATH: process.env.PATH, HOME: home, XDG_CONFIG_HOME: config, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  proc.stdout.on('data', (d) => (log += d));
  proc.stderr.on('data', (d) => (log += d));
  const exited = new Promise((resolve) => proc.on('exit', (code) => resolve(code)));
  const url = await Promise.race([
    waitFor(() => log.match(/listening on (http:\/\/\S+)/)?.[1], { what: 'parlex-backend listening' }),
    exited.then((code) => {
      throw new Error(`parlex-backend exited with ${code}: ${log}`);
    }),
  ]);
  return {
    url,
    proc,
    settingsFile: join(config, 'parlex', 'backend.ini'),
    log: () => log,
    async stop() {
      if (proc.exitCode === null) proc.kill('SIGTERM');
      await exited;
      rmSync(home, { recursive: true, force: true });
    },
  };
}

function upstreamEnv(upstream, extra = {}) {
  return {
    OPENAI_BASE_URL: upstream.url,
    OPENAI_API_KEY: KEY,
    PARLEX_TRANSCRIBE_MODEL: 'e2e-whisper',
    PARLEX_CHAT_MODEL: 'e2e-chat',
    ...extra,
  };
}

/** One HTTP exchange; `body` may be a Buffer. Resolves { status, headers, body, json }. */
function request(url, { method = 'POST', path = '/api/action', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(new URL(path, url), { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        let json = null;
        try {
          json = JSON.parse(text);
        } catch {}
        resolve({ status: res.statusCode, headers: res.headers, body: text, json });
      });
    });
    req.on('error', reject);
    req.end(body);
  });
}

const action = (path, args, format = 'convex_encoded_json') => JSON.stringify({ path, format, args: [args] });
const completeCall = action('ai:complete', { messages: [{ role: 'user', content: 'hello' }], temperature: 0.4 });

describe('parlex-backend on its own', () => {
  let upstream;
  let server;

  before(async () => {
    upstream = await startFakeOpenAi({ apiKey: KEY });
    server = await startServer({ env: upstreamEnv(upstream) });
  });
  after(async () => {
    await server?.stop();
    await upstream?.close();
  });
  beforeEach(() => upstream.reset());

  test('grants cross-origin calls to the app only, and runs no call from another web origin', async () => {
    const preflight = (origin) =>
      request(server.url, {
        method: 'OPTIONS',
        headers: { Origin: origin, 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type,convex-client' },
      });
    const granted = await preflight(APP);
    assert.equal(granted.status, 204);
    assert.equal(granted.headers['access-control-allow-origin'], APP);
    assert.match(granted.headers['access-control-allow-methods'], /POST/);
    assert.match(granted.headers['access-control-allow-headers'], /Content-Type/i);

    for (const origin of ['https://evil.example', 'http://127.0.0.1:8000', 'null']) {
      const denied = await preflight(origin);
      assert.equal(denied.headers['access-control-allow-origin'], undefined, origin);
      assert.notEqual(denied.status, 204, origin);
      upstream.script({ content: 'should not be asked' });
      const call = await request(server.url, { headers: { Origin: origin, 'Content-Type': 'text/plain' }, body: completeCall });
      assert.equal(call.status, 403, origin);
      assert.equal(call.headers['access-control-allow-origin'], undefined, origin);
      assert.equal(call.json.status, 'error');
      upstream.reset();
    }
    assert.deepEqual(upstream.requests(), []);

    upstream.script({ content: 'Hi.' });
    const allowed = await request(server.url, { headers: { Origin: APP }, body: completeCall });
    assert.equal(allowed.headers['access-control-allow-origin'], APP);
    assert.deepEqual(allowed.json.value, { text: 'Hi.' });
  });

  test('ai:status says what is set up, never the key nor the address; another web origin gets no answer', async () => {
    const status = await request(server.url, { headers: { Origin: APP }, body: action('ai:status', {}) });
    assert.equal(status.status, 200);
    assert.equal(status.headers['access-control-allow-origin'], APP);
    // How the last call went depends on the tests run before (the settings test checks it).
    const { lastCallSucceeded, ...setUp } = status.json.value;
    assert.ok([true, false, null].includes(lastCallSucceeded));
    assert.deepEqual(setUp, {
      configured: true,
      host: new URL(upstream.url).host,
      transcribeModel: 'e2e-whisper',
      chatModel: 'e2e-chat',
      settingsProblem: null,
    });
    assert.doesNotMatch(status.body, new RegExp(KEY));
    assert.doesNotMatch(status.body, /\/v1/);

    const foreign = await request(server.url, { headers: { Origin: 'https://evil.example' }, body: action('ai:status', { check: true }) });
    assert.equal(foreign.status, 403);
    assert.equal(foreign.headers['access-control-allow-origin'], undefined);
    assert.equal(foreign.json.value, undefined);
    assert.deepEqual(upstream.requests(), []);
  });

  test('every other path is 404, another method on the action path 405', async () => {
    for (const [method, path] of [['GET', '/'], ['POST', '/api/query'], ['POST', '/api/action/x'], ['GET', '/api/mutation']]) {
      const answer = await request(server.url, { method, path, headers: { Origin: APP }, body: method === 'POST' ? completeCall : undefined });
      assert.equal(answer.status, 404, `${method} ${path}`);
      assert.equal(answer.json.status, 'error');
    }
    assert.equal((await request(server.url, { method: 'GET' })).status, 405);
    assert.deepEqual(upstream.requests(), []);
  });

  test('bad calls get a clear error and reach no service', async () => {
    for (const [body, message] of [
      [action('ai:complete', { messages: [{ role: 'user', content: 'x' }], temperature: 0.4 }, 'json'), /format is not convex_encoded_json/],
      [action('ai:translate', { text: 'x' }), /Unknown action "ai:translate"/],
      [action('ai:complete', { messages: 'hello', temperature: 0.4 }), /needs at least one message/],
      [action('ai:transcribe', { audio: 42, mimeType: 'audio/wav' }), /needs the recording as base64/],
      [completeCall.slice(0, 40), /not a JSON object/],
      ['', /not a JSON object/],
    ]) {
      const answer = await request(server.url, { headers: { Origin: APP, 'Content-Type': 'application/json' }, body });
      assert.equal(answer.status, 560, body);
      assert.equal(answer.json.status, 'error', body);
      assert.match(answer.json.errorMessage, message);
    }
    assert.deepEqual(upstream.requests(), []);
  });

  test('a body cut short by a client that goes away, then a body far over the limit: refused early, the server carries on', async () => {
    const { port } = new URL(server.url);
    await new Promise((resolve) => {
      const socket = net.connect(Number(port), '127.0.0.1', () => {
        socket.end('POST /api/action HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{"path":');
      });
      socket.on('close', resolve);
      socket.resume();
      setTimeout(() => socket.destroy(), 500);
    });

    // Announces ten gigabytes and sends until the server answers: the answer must come long
    // before the end, once the server has seen a bit more than its limit. Sending stops at 400 MB
    // with the end of the stream, so a server that never answers closes the connection then and
    // the test says so at once.
    const answer = await new Promise((resolve) => {
      let sent = 0;
      let reply = '';
      const socket = net.connect(Number(port), '127.0.0.1', () => {
        socket.write('POST /api/action HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 10000000000\r\n\r\n');
        const chunk = Buffer.alloc(1024 * 1024, 'a');
        // One chunk per turn of the event loop: a socket the server drains as fast as it is fed
        // accepts every write at once, and a loop of writes would never let the answer in.
        const pump = () => {
          if (reply) return;
          if (sent >= 400 * 1024 * 1024) {
            socket.end();
            return;
          }
          sent += chunk.length;
          if (socket.write(chunk)) setImmediate(pump);
          else socket.once('drain', pump);
        };
        pump();
      });
      socket.on('data', (d) => {
        reply += d;
        if (reply.includes('}')) {
          socket.destroy();
          resolve({ reply, sent });
        }
      });
      socket.on('error', () => resolve({ reply, sent }));
      socket.on('close', () => resolve({ reply, sent }));
    });
    assert.match(answer.reply, /^HTTP\/1\.1 413 /, `no answer to a body of ${answer.sent} bytes`);
    assert.match(answer.reply, /"status":"error"/);
    assert.match(answer.reply, /larger than 160 MB/);
    assert.ok(answer.sent < 300 * 1024 * 1024, `answered after ${answer.sent} bytes`);

    upstream.script({ content: 'Still here.' });
    const next = await request(server.url, { headers: { Origin: APP }, body: completeCall });
    assert.deepEqual(next.json.value, { text: 'Still here.' });
  });

  test('an answer that never ends is cut off with an error', async () => {
    upstream.script({ endless: true });
    const answer = await request(server.url, { headers: { Origin: APP }, body: completeCall });
    assert.equal(answer.status, 560);
    assert.equal(answer.json.errorMessage, 'The AI service sent an answer that is too large.');
  });

  test('the key never appears in the server log, even when the service repeats it', async () => {
    upstream.acceptKey('another-key');
    try {
      const answer = await request(server.url, { headers: { Origin: APP }, body: completeCall });
      assert.match(answer.json.errorMessage, /^The AI service answered HTTP 401 Unauthorized: Incorrect API key provided: \[redacted\]\./);
      assert.equal(upstream.requests()[0].authorization, `Bearer ${KEY}`);
    } finally {
      upstream.acceptKey(KEY);
    }
    assert.match(server.log(), /ai:complete failed/);
    assert.doesNotMatch(server.log(), new RegExp(KEY));
  });
});

describe('parlex-backend settings', () => {
  test('creates its settings file readable by its owner only, and reads the key from it', async () => {
    const upstream = await startFakeOpenAi({ apiKey: KEY });
    const created = await startServer({ env: { OPENAI_BASE_URL: upstream.url } });
    try {
      assert.equal(statSync(created.settingsFile).mode & 0o777, 0o600);
      assert.equal(statSync(join(created.settingsFile, '..')).mode & 0o777, 0o700);
      assert.match(readFileSync(created.settingsFile, 'utf8'), /# api_key = /);
    } finally {
      await created.stop();
    }
    const configured = await startServer({ file: `api_key = ${KEY}\nchat_model = from-file\n`, env: { OPENAI_BASE_URL: upstream.url } });
    try {
      upstream.script({ content: 'From the file.' });
      const answer = await request(configured.url, { headers: { Origin: APP }, body: completeCall });
      assert.deepEqual(answer.json.value, { text: 'From the file.' });
      assert.equal(upstream.requests()[0].authorization, `Bearer ${KEY}`);
      assert.equal(upstream.requests()[0].json.model, 'from-file');
      assert.doesNotMatch(configured.log(), new RegExp(KEY));
    } finally {
      await configured.stop();
      await upstream.close();
    }
  });

  test('ai:status without a key, then with one written to the file while the server runs; a check makes one small call', async () => {
    const upstream = await startFakeOpenAi({ apiKey: KEY });
    const server = await startServer();
    const status = async (args = {}) => (await request(server.url, { headers: { Origin: APP }, body: action('ai:status', args) })).json;
    try {
      assert.deepEqual((await status()).value, {
        configured: false,
        host: 'api.openai.com',
        transcribeModel: 'whisper-1',
        chatModel: 'gpt-4o-mini',
        lastCallSucceeded: null,
        settingsProblem: null,
      });
      const refused = await request(server.url, { headers: { Origin: APP }, body: completeCall });
      assert.equal(refused.status, 560);
      assert.deepEqual(refused.json.errorData, { code: 'notConfigured' });

      appendFileSync(server.settingsFile, `api_key = ${KEY}\nbase_url = ${upstream.url}\n`);
      const configured = await status();
      assert.equal(configured.value.configured, true);
      assert.equal(configured.value.host, new URL(upstream.url).host);

      upstream.script({ kind: 'chat', content: 'OK' });
      const checked = await status({ check: true });
      assert.deepEqual(checked.value.check, { ok: true, problem: null, httpStatus: null });
      assert.equal(checked.value.lastCallSucceeded, true);
      assert.equal(upstream.requests()[0].authorization, `Bearer ${KEY}`);
      upstream.acceptKey('another-key');
      assert.deepEqual((await status({ check: true })).value.check, { ok: false, problem: 'unauthorized', httpStatus: 401 });

      appendFileSync(server.settingsFile, 'api-key = oops\n');
      const broken = await status();
      assert.equal(broken.value.configured, false);
      assert.match(broken.value.settingsProblem, /line \d+ names an unknown setting "api-key"$/);
      assert.doesNotMatch(JSON.stringify([configured, checked, broken]), new RegExp(KEY));
      assert.doesNotMatch(server.log(), new RegExp(KEY));
    } finally {
      await server.stop();
      await upstream.close();
    }
  });

  test('refuses to listen on an address other machines reach unless told to', async () => {
    for (const listen of ['0.0.0.0:0', '[::]:0']) {
      const home = mkdtempSync(join(tmpdir(), 'parlex-backend-'));
      const refused = spawn(serverBinary, ['--listen', listen], { env: { PATH: process.env.PATH, HOME: home } });
      let log = '';
      refused.stderr.on('data', (d) => (log += d));
      const code = await new Promise((resolve) => refused.on('exit', resolve));
      rmSync(home, { recursive: true, force: true });
      assert.equal(code, 2, listen);
      assert.match(log, /Refusing to listen on .*--allow-remote/, listen);
    }
    const allowed = await startServer({ args: ['--listen', '0.0.0.0:0', '--allow-remote'] });
    try {
      assert.match(allowed.log(), /listening on http:\/\/0\.0\.0\.0:\d+/);
      assert.match(allowed.log(), /other machines can reach/);
    } finally {
      await allowed.stop();
    }
  });
});

// ---- Parlex itself against the local backend ------------------------------------------------

const press = () => desktop.keyDown('ctrl+shift+space');
const release = () => desktop.keyUp('space', 'shift', 'ctrl');

async function dictate() {
  const field = await gtkField();
  press();
  await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'dictation HUD' });
  await sleep(1500);
  release();
  return field;
}

describe('Parlex with parlex-backend in front of an OpenAI-compatible service', () => {
  let upstream;
  let server;
  let app;

  before(async () => {
    upstream = await startFakeOpenAi({ apiKey: KEY });
    // Listens where parlex-test-backend expects its AI backend.
    server = await startServer({
      env: upstreamEnv(upstream, { PARLEX_UPSTREAM_TIMEOUT: '3' }),
      args: ['--listen', `127.0.0.1:${testBackendPort}`],
    });
    app = await Parlex.start({ executable: testBackendBinary, env: microphone(speechLikeWav()) });
    await waitFor(() => shortcutRegistered(app, 'CmdOrCtrl+Shift+K'), { what: 'shortcuts registered', timeout: 15000 });
  });
  after(async () => {
    await app?.stop();
    await server?.stop();
    await upstream?.close();
  });
  beforeEach(() => upstream.reset());

  test('a dictation is transcribed and polished by the service and lands in the field; the key is in no log', async () => {
    upstream.script([{ kind: 'transcription', text: 'hello from the local backend' }, { kind: 'chat', content: 'Hello from the local backend.' }]);
    const field = await dictate();
    try {
      await waitFor(() => field.state().text === 'Hello from the local backend.', { what: 'inserted text', timeout: 15000 });
    } finally {
      field.stop();
    }
    await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'presence bar' });

    const transcriptions = upstream.requests().filter((r) => r.kind === 'transcription');
    const chats = upstream.requests().filter((r) => r.kind === 'chat');
    assert.equal(transcriptions.length, 1);
    assert.equal(chats.length, 1);
    const [upload] = transcriptions;
    assert.equal(upload.authorization, `Bearer ${KEY}`);
    assert.match(upload.contentType, /^multipart\/form-data; boundary=/);
    assert.deepEqual(upload.fields, { model: 'e2e-whisper', response_format: 'json' });
    assert.equal(upload.file.name, 'audio.wav');
    assert.equal(upload.file.type, 'audio/wav');
    const wav = describeWav(upload.file.bytes);
    assert.deepEqual({ channels: wav.channels, rate: wav.rate, bits: wav.bits }, { channels: 1, rate: 16000, bits: 16 });
    assert.ok(wav.seconds > 1.2 && wav.seconds < 2.2, `recorded ${wav.seconds} s for a 1.5 s hold`);

    const [chat] = chats;
    assert.equal(chat.authorization, `Bearer ${KEY}`);
    assert.equal(chat.json.model, 'e2e-chat');
    assert.equal(chat.json.temperature, 0.4);
    assert.deepEqual(chat.json.messages.map((m) => m.role), ['system', 'user']);
    assert.ok(chat.json.messages[0].content.startsWith(POLISH_PROMPT_START), chat.json.messages[0].content.slice(0, 80));
    assert.match(chat.json.messages[1].content, /hello from the local backend/);

    assert.doesNotMatch(app.log, new RegExp(KEY));
    assert.doesNotMatch(server.log(), new RegExp(KEY));
  });

  test('a failed polish inserts the transcript as heard', async () => {
    upstream.script([{ kind: 'transcription', text: 'raw words' }, { kind: 'chat', status: 500, body: 'chat is down' }]);
    const field = await dictate();
    try {
      await waitFor(() => field.state().text === 'raw words', { what: 'unpolished text', timeout: 15000 });
    } finally {
      field.stop();
    }
    await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'presence bar' });
  });

  const faults = [
    ['a wrong key', () => upstream.acceptKey('another-key'), null,
      /^The AI service answered HTTP 401 Unauthorized: Incorrect API key provided: \[redacted\]\. Check the key and try again\.$/],
    ['a rate limit', null, { status: 429, message: 'Rate limit reached for requests' },
      /^The AI service answered HTTP 429 Too Many Requests: Rate limit reached for requests$/],
    ['a server fault', null, { status: 500, body: 'upstream exploded' }, /^The AI service answered HTTP 500 Internal Server Error: upstream exploded$/],
    ['an answer that is not JSON', null, { notJson: true }, /^The AI service sent an answer that is not JSON\.$/],
    ['a service that does not answer', null, { hang: true }, /^The AI service at http:\/\/127\.0\.0\.1:\d+\/v1 did not answer within 3 seconds\.$/],
    ['a service that refuses the connection', async () => {
      await upstream.close();
    }, null, /^Could not reach the AI service at http:\/\/127\.0\.0\.1:\d+\/v1 \(connection refused\)\.$/],
  ];
  for (const [name, setUp, answer, message] of faults) {
    test(`${name}: a readable error in the HUD, dismissed back to the presence bar`, async () => {
      await setUp?.();
      if (answer) upstream.script({ kind: 'transcription', ...answer });
      const states = await app.recordEvents(app.bar, 'dictation-state');
      const field = await dictate();
      try {
        const shown = await waitFor(async () => (await states()).at(-1)?.error, { what: 'HUD error', timeout: 15000 });
        assert.match(shown, message);
        assert.equal(field.state().text, '');
        await app.call('emit_to', { target: 'main', event: 'dictation-dismiss' }, app.bar);
        await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'presence bar after dismiss' });
      } finally {
        field.stop();
        upstream.acceptKey(KEY);
      }
    });
  }

  test('after every fault the next dictation works', async () => {
    upstream = await startFakeOpenAi({ apiKey: KEY, port: Number(new URL(upstream.url).port) });
    upstream.script([{ kind: 'transcription', text: 'working again' }, { kind: 'chat', content: 'Working again.' }]);
    const field = await dictate();
    try {
      await waitFor(() => field.state().text === 'Working again.', { what: 'inserted text', timeout: 15000 });
    } finally {
      field.stop();
    }
    assert.doesNotMatch(app.log, new RegExp(KEY));
    assert.doesNotMatch(server.log(), new RegExp(KEY));
  });
});
