import { test, before, after, beforeEach, describe } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import {
  Parlex, binary, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone, notifications, shortcutRegistered,
} from './harness.mjs';
import { desktop } from './driver.mjs';
import { gtkField } from './desktop.mjs';
import { speechLikeWav, silentWav, describeWav } from './audio.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));

const press = () => desktop.keyDown('ctrl+shift+space');
const release = () => desktop.keyUp('space', 'shift', 'ctrl');

async function startParlex(options) {
  const app = await Parlex.start(options);
  await waitFor(() => shortcutRegistered(app, 'CmdOrCtrl+Shift+K'), { what: 'shortcuts registered', timeout: 15000 });
  return app;
}

/** Rewrites the stored settings and reloads the main page so that it restores them. */
async function restoreWith(app, change) {
  await waitFor(() => app.main.evaluate(() => localStorage.getItem('orvik-app-v1') !== null), { what: 'settings saved' });
  await app.main.evaluate((change) => {
    const saved = JSON.parse(localStorage.getItem('orvik-app-v1'));
    Object.assign(saved.state.providers, change.providers ?? {});
    if (change.dictionary) saved.state.dictionary = change.dictionary;
    localStorage.setItem('orvik-app-v1', JSON.stringify(saved));
  }, change);
  await app.main.reload();
  await waitFor(() => app.main.evaluate(() => Boolean(window.__parlexClient)), { what: 'host client' });
  await waitFor(() => shortcutRegistered(app, 'CmdOrCtrl+Shift+K'), { what: 'shortcuts registered again' });
}

const lastBarState = (states) => states.at(-1);

/** Holds the shortcut with a GTK field focused; resolves with the field once the HUD has gone back. */
async function dictate(app, { holdMs = 1500, text = '' } = {}) {
  const field = await gtkField({ text });
  press();
  await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'dictation HUD' });
  await sleep(holdMs);
  release();
  return field;
}

describe('with the fake backend and a voice at the microphone', () => {
  let backend;
  let app;
  const calls = (path) => backend.requests().filter((r) => r.path === path);

  before(async () => {
    backend = await startFakeBackend({ port: testBackendPort });
    app = await startParlex({ executable: testBackendBinary, env: microphone(speechLikeWav()) });
  });
  after(async () => {
    await app?.stop();
    await backend?.close();
  });
  beforeEach(() => backend.reset());

  test('hold, speak, release: the polished text lands after the text already in the field', async () => {
    backend.script([{ path: 'ai:transcribe', result: { text: 'hello world' } }, { path: 'ai:complete', result: { text: 'Hello world.' } }]);
    const states = await app.recordEvents(app.bar, 'dictation-state');
    const field = await gtkField({ text: 'Before: ' });
    try {
      const fieldWindow = desktop.activeWindow();
      press();
      await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'dictation HUD' });
      assert.deepEqual(desktop.visibleSizes(), ['1x1', '440x64'], 'HUD shown while the main window is parked');
      await sleep(1500);
      assert.ok((await states()).some((s) => s.active && s.level > 0), 'the level moves with the voice');
      release();
      await waitFor(() => field.state().text === 'Before: Hello world.', { what: 'inserted text', timeout: 15000 });
      await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'presence bar' });
      assert.equal(desktop.activeWindow(), fieldWindow, 'the field is in front again');

      const stages = (await states()).map((s) => (s.active ? s.stage ?? 'listening' : 'collapsed'));
      assert.deepEqual(stages.filter((s, i) => s !== stages[i - 1]), ['listening', 'transcribing', 'polishing', 'listening', 'collapsed']);

      const [transcribe] = calls('ai:transcribe');
      assert.equal(calls('ai:transcribe').length, 1);
      assert.equal(transcribe.args.mimeType, 'audio/wav');
      assert.equal(transcribe.args.language, undefined);
      const wav = describeWav(Buffer.from(transcribe.args.audio, 'base64'));
      assert.deepEqual({ channels: wav.channels, rate: wav.rate, bits: wav.bits }, { channels: 1, rate: 16000, bits: 16 });
      assert.ok(wav.seconds > 1.2 && wav.seconds < 2.2, `recorded ${wav.seconds} s for a 1.5 s hold`);
      assert.equal(calls('ai:complete').length, 1);
      assert.equal(calls('ai:complete')[0].args.temperature, 0.4);
    } finally {
      field.stop();
    }
  });

  test('a press while transcribing does nothing; a long hold gives one dictation', async () => {
    backend.script([{ path: 'ai:transcribe', result: { text: 'one dictation' }, delayMs: 1500 }, { path: 'ai:complete', result: { text: 'One dictation.' } }]);
    const field = await dictate(app, { holdMs: 3000 });
    try {
      await waitFor(() => calls('ai:transcribe').length === 1, { what: 'transcription under way' });
      press();
      await sleep(200);
      release();
      await waitFor(() => field.state().text === 'One dictation.', { what: 'inserted text', timeout: 15000 });
      await sleep(500);
      assert.equal(calls('ai:transcribe').length, 1);
    } finally {
      field.stop();
    }
  });

  test('switching windows while transcribing: the text still goes to the field the dictation started in', async () => {
    backend.script([{ path: 'ai:transcribe', result: { text: 'for the first field' }, delayMs: 1200 }, { path: 'ai:complete', result: { text: 'For the first field.' } }]);
    const other = spawn('xterm', ['-title', 'another application'], { stdio: 'ignore' });
    const field = await dictate(app);
    try {
      await waitFor(() => calls('ai:transcribe').length === 1, { what: 'transcription under way' });
      const xterm = await waitFor(() => desktop.windowNamed('another application'), { what: 'xterm' });
      desktop.activate(xterm);
      await waitFor(() => field.state().text === 'For the first field.', { what: 'text in the first field', timeout: 15000 });
    } finally {
      field.stop();
      other.kill();
    }
  });

  test('polish off: no completion without dictionary, the dictionary-only call with one', async () => {
    await restoreWith(app, { providers: { polishDictation: false }, dictionary: [] });
    backend.script([{ path: 'ai:transcribe', result: { text: 'plain words' } }]);
    let field = await dictate(app);
    await waitFor(() => field.state().text === 'plain words', { what: 'unpolished text', timeout: 15000 });
    field.stop();
    assert.equal(calls('ai:complete').length, 0);

    backend.reset();
    await restoreWith(app, { dictionary: ['Kubernetes'] });
    backend.script([{ path: 'ai:transcribe', result: { text: 'cooper netties' } }, { path: 'ai:complete', result: { text: 'Kubernetes' } }]);
    field = await dictate(app);
    await waitFor(() => field.state().text === 'Kubernetes', { what: 'dictionary text', timeout: 15000 });
    field.stop();
    const [complete] = calls('ai:complete');
    assert.equal(complete.args.temperature, 0.2);
    assert.match(complete.args.messages[0].content, /Kubernetes/);
    await restoreWith(app, { providers: { polishDictation: true }, dictionary: [] });
  });

  // A failed transcription keeps its recording, and its notification says so.
  const KEPT = 'Your recording is kept: choose Try again once the service is back.';
  for (const [name, answer, holdMs, message, kept] of [
    ['a backend error', { path: 'ai:transcribe', error: 'Model unavailable' }, 1500, 'Model unavailable', true],
    ['an empty transcript', { path: 'ai:transcribe', result: { text: '  ' } }, 1500, 'Transcription completed but returned no text.', false],
    ['a tap of the shortcut', null, 0, 'No audio was captured. Check the microphone and try speaking a little longer.', false],
  ]) {
    test(`${name}: the HUD and a "Dictation failed" notification show the message until dismissed`, async () => {
      if (answer) backend.script([answer]);
      const states = await app.recordEvents(app.bar, 'dictation-state');
      const before = notifications(app).length;
      const field = await dictate(app, { holdMs });
      try {
        await waitFor(async () => lastBarState(await states())?.error === message, { what: `HUD error "${message}"`, timeout: 15000 });
        await waitFor(() => notifications(app).length > before, { what: 'notification' });
        assert.deepEqual(notifications(app).slice(before).map((n) => [n.summary, n.body]), [['Dictation failed', kept ? `${message} ${KEPT}` : message]]);
        assert.ok(desktop.visibleSizes().includes('440x64'));
        assert.equal(field.state().text, '');
        await app.call('emit_to', { target: 'main', event: 'dictation-dismiss' }, app.bar);
        await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'presence bar after dismiss' });
      } finally {
        field.stop();
      }
    });
  }

  const UNREADABLE = 'The AI backend sent an answer Parlex could not read. Please try again.';
  for (const [name, answer, message] of [
    ['a truncated answer', { malformed: true }, UNREADABLE],
    ['an HTML error page', { httpStatus: 500, body: '<html><h1>500 Internal Server Error</h1></html>' },
      'The AI backend failed (HTTP 500). Please try again.'],
    ['a body that is not an object', { httpStatus: 200, body: '"ok"' }, UNREADABLE],
    ['a transcript of the wrong shape', { result: { text: ['hello'] } }, 'Transcription failed. Please try again.'],
    ['a connection dropped mid-answer', { drop: true }, 'Could not reach the AI backend. Check the connection and try again.'],
    ['a refused connection', 'refused', 'Could not reach the AI backend. Check the connection and try again.'],
  ]) {
    test(`${name}: a Parlex message in the HUD and the notification, and the next dictation works`, async () => {
      if (answer === 'refused') await backend.close();
      else backend.script([{ path: 'ai:transcribe', ...answer }]);
      const states = await app.recordEvents(app.bar, 'dictation-state');
      const before = notifications(app).length;
      let field = await dictate(app);
      try {
        await waitFor(async () => lastBarState(await states())?.error === message, { what: `HUD error "${message}"`, timeout: 15000 });
        await waitFor(() => notifications(app).length > before, { what: 'notification' });
        assert.deepEqual(notifications(app).slice(before).map((n) => [n.summary, n.body]), [['Dictation failed', `${message} ${KEPT}`]]);
      } finally {
        field.stop();
        if (answer === 'refused') backend = await startFakeBackend({ port: testBackendPort });
      }
      backend.script([{ path: 'ai:transcribe', result: { text: 'works again' } }, { path: 'ai:complete', result: { text: 'Works again.' } }]);
      field = await dictate(app);
      try {
        await waitFor(() => field.state().text === 'Works again.', { what: 'the next dictation inserted', timeout: 15000 });
      } finally {
        field.stop();
      }
    });
  }
});

test('built for the local backend with none running: the unreachable message, Open Providers, and no request elsewhere', async () => {
  const backend = await startFakeBackend({ port: testBackendPort });
  const app = await startParlex({ executable: binary, env: microphone(speechLikeWav()) });
  try {
    const states = await app.recordEvents(app.bar, 'dictation-state');
    const field = await dictate(app);
    const message = 'Could not reach the AI backend. Check the connection and try again.';
    await waitFor(async () => lastBarState(await states())?.error === message, { what: 'unreachable backend message', timeout: 15000 });
    field.stop();
    const buttons = await app.bar.evaluate(() => [...document.querySelectorAll('button')].map((b) => b.textContent));
    assert.deepEqual(buttons, ['Open Providers', 'Try again', 'Dismiss']);
    assert.deepEqual(backend.requests(), []);
  } finally {
    await app.stop();
    await backend.close();
  }
});

test('a silent microphone is reported as such', async () => {
  const app = await startParlex({ executable: testBackendBinary, env: microphone(silentWav()) });
  try {
    const states = await app.recordEvents(app.bar, 'dictation-state');
    const field = await dictate(app);
    await waitFor(async () => /recording was silent/.test(lastBarState(await states())?.error ?? ''), { what: 'silence message', timeout: 15000 });
    field.stop();
  } finally {
    await app.stop();
  }
});

test('a dictation shortcut held by another program: Parlex runs on and the other bindings work', async () => {
  const grabber = spawn('/usr/bin/python3', [join(root, 'tests', 'fixtures', 'grab_key.py')], { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve) => grabber.stdout.once('data', resolve));
  const app = await startParlex({ executable: testBackendBinary });
  try {
    assert.equal(await shortcutRegistered(app, 'CmdOrCtrl+Shift+Space'), false);
    assert.equal(await shortcutRegistered(app, 'CmdOrCtrl+Shift+G'), true);
    assert.match(app.log, /Shortcut registration failed: CmdOrCtrl\+Shift\+Space/);
    assert.equal(app.proc.exitCode, null);
  } finally {
    await app.stop();
    grabber.kill();
  }
});
