// The AI service as a new user meets it: Parlex built for the local backend, a fresh profile and no
// backend running; the switch starts parlex-backend; a key and an OpenAI-compatible service in its
// settings file connect it; dictation works. Where no systemd user manager answers (as on the test
// desktop), Parlex starts the backend itself and a login entry starts it at login; where one does (a
// stand-in here), the switch enables the user unit and the manager starts it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { appendFileSync, chmodSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, statSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, root, waitFor, sleep, microphone, currentNav, clickNav, clickButton, shortcutRegistered } from './harness.mjs';
import { desktop } from './driver.mjs';
import { gtkField } from './desktop.mjs';
import { speechLikeWav } from './audio.mjs';

const { startFakeOpenAi } = await import(join(root, 'tests', 'fixtures', 'fake-openai', 'server.mjs'));

const KEY = 'sk-e2e-Jx5pQ7wT2vL9sR4k';
const LOCAL_BACKEND = 'http://127.0.0.1:3210';
const backendExecutable = join(root, 'build', 'parlex-backend');


const statusText = (app) => app.main.evaluate(() => document.querySelector('[aria-label="AI service"] [role="status"]')?.textContent ?? null);
const loginSwitch = (app) =>
  app.main.evaluate(() => document.querySelector('[role="switch"][aria-label="Run the local AI backend at login"]')?.getAttribute('aria-checked') ?? null);
const shown = (app, text, what) => waitFor(async () => (await statusText(app)) === text, { what, timeout: 20000 });

/** Holds the dictation shortcut for a moment with a GTK field focused; resolves with the field. */
async function dictate() {
  const field = await gtkField();
  desktop.keyDown('ctrl+shift+space');
  await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'dictation HUD' });
  await sleep(1500);
  desktop.keyUp('space', 'shift', 'ctrl');
  return field;
}

const portTaken = (port) =>
  new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.destroy();
      resolve(true);
    });
    socket.on('error', () => resolve(false));
  });

/** The processes whose environment names `home` as HOME: the ones this test's Parlex started. */
function processesOfHome(home) {
  return readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0').includes(`HOME=${home}`);
      } catch {
        return false;
      }
    })
    .map((pid) => ({ pid: Number(pid), command: readFileSync(`/proc/${pid}/cmdline`, 'latin1').split('\0').filter(Boolean) }));
}

/** One action call to the backend as a page of `origin` would send it. */
function actionCall(path, args, origin) {
  return new Promise((resolve, reject) => {
    const body = JSON.stringify({ path, format: 'convex_encoded_json', args: [args] });
    const req = http.request(`${LOCAL_BACKEND}/api/action`, { method: 'POST', headers: { Origin: origin, 'Content-Type': 'application/json' } }, (res) => {
      let text = '';
      res.on('data', (d) => (text += d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: text }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

/** A stand-in for the desktop's opener on PATH: writes what it was asked to open to `record`. */
function fakeOpener(record) {
  const bin = mkdtempSync(join(tmpdir(), 'parlex-opener-'));
  writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s' "$1" > '${record}'\n`);
  chmodSync(join(bin, 'xdg-open'), 0o755);
  return bin;
}

test('from a fresh profile to a dictation: not running, started by the switch, no service, connected; the key shows nowhere', { timeout: 180000 }, async () => {
  assert.equal(await portTaken(3210), false, 'something already listens on 127.0.0.1:3210, where this test starts the local backend');
  const home = mkdtempSync(join(tmpdir(), 'parlex-ai-service-'));
  const opened = join(home, 'opened');
  const opener = fakeOpener(opened);
  const upstream = await startFakeOpenAi({ apiKey: KEY });
  let app;
  try {
    app = await Parlex.start({ home, env: { ...microphone(speechLikeWav()), PATH: `${opener}:${process.env.PATH}` } });
    await waitFor(() => shortcutRegistered(app, 'CmdOrCtrl+Shift+Space'), { what: 'shortcuts registered', timeout: 15000 });

    // Onboarding's last step shows the same status, and lets the user go on without a service.
    await waitFor(() => app.main.evaluate(() => document.querySelector('[aria-label="Welcome to Parlex"]') !== null), { what: 'onboarding', timeout: 15000 });
    await clickButton(app.main, 'Skip for now');
    await shown(app, 'The backend is not running', 'the AI service step');
    await clickButton(app.main, 'Skip this step');
    await waitFor(async () => (await currentNav(app)) === 'Home', { what: 'the dashboard' });

    await clickNav(app, 'Providers');
    await shown(app, 'The backend is not running', 'Providers: not running');
    assert.equal(await loginSwitch(app), 'false');
    assert.deepEqual(await app.call('get_local_backend'), {
      ok: { local: true, manager: 'parlex', atLogin: false, active: null, settingsFile: '~/.config/parlex/backend.ini' },
    });

    // The switch writes the login entry and starts the backend, which makes its settings file.
    await app.main.evaluate(() => document.querySelector('[role="switch"][aria-label="Run the local AI backend at login"]').click());
    await shown(app, 'No AI service configured: add your key to ~/.config/parlex/backend.ini, then press Check again', 'no service');
    assert.equal(await loginSwitch(app), 'true');
    const entry = readFileSync(join(home, '.config', 'autostart', 'parlex-backend.desktop'), 'utf8');
    assert.match(entry, new RegExp(`^Exec=${backendExecutable} --listen 127\\.0\\.0\\.1:3210$`, 'm'));
    const settingsFile = join(home, '.config', 'parlex', 'backend.ini');
    assert.equal(statSync(settingsFile).mode & 0o777, 0o600);
    const [backend] = processesOfHome(home).filter((p) => p.command[0] === backendExecutable);
    assert.deepEqual(backend?.command, [backendExecutable, '--listen', '127.0.0.1:3210']);

    await clickButton(app.main, 'Open folder');
    await waitFor(() => readFileSync(opened, 'utf8') === `file://${join(home, '.config', 'parlex')}`, { what: 'the folder opened' });

    // A dictation without a service: Parlex's own message, and the way to the page that fixes it.
    await app.main.evaluate(() => document.querySelector('nav button').click());
    const states = await app.recordEvents(app.bar, 'dictation-state');
    let field = await dictate();
    try {
      const message = 'No AI service is configured. Add one on the Providers page.';
      await waitFor(async () => (await states()).at(-1)?.error === message, { what: 'the not configured error', timeout: 15000 });
      await waitFor(() => app.bar.evaluate(() => [...document.querySelectorAll('button')].some((b) => b.textContent === 'Open Providers')), { what: 'Open Providers' });
      await clickButton(app.bar, 'Open Providers');
      await waitFor(async () => (await currentNav(app)) === 'Providers', { what: 'the Providers page', timeout: 10000 });
      await waitFor(() => desktop.visibleSizes().includes('980x720'), { what: 'the dashboard out' });
    } finally {
      field.stop();
    }
    assert.deepEqual(upstream.requests(), []);

    appendFileSync(settingsFile, `api_key = ${KEY}\nbase_url = ${upstream.url}\ntranscribe_model = e2e-whisper\nchat_model = e2e-chat\n`);
    await clickButton(app.main, 'Check again');
    const host = new URL(upstream.url).host;
    await shown(app, `Connected to ${host} — e2e-whisper, e2e-chat`, 'connected');

    upstream.script({ kind: 'chat', content: 'OK' });
    await clickButton(app.main, 'Check connection');
    await waitFor(() => app.main.evaluate(() => document.body.innerText.includes('The AI service answered: the connection works.')), { what: 'the check passed' });
    assert.equal(upstream.requests().length, 1);
    assert.equal(upstream.requests()[0].authorization, `Bearer ${KEY}`);
    upstream.reset();

    upstream.script([{ kind: 'transcription', text: 'hello from the local backend' }, { kind: 'chat', content: 'Hello from the local backend.' }]);
    field = await dictate();
    try {
      await waitFor(() => field.state().text === 'Hello from the local backend.', { what: 'the dictation inserted', timeout: 15000 });
    } finally {
      field.stop();
    }
    assert.deepEqual(upstream.requests().map((r) => r.kind), ['transcription', 'chat']);

    // The key is in the settings file and nowhere else: not in either page, their storage, the status, any log.
    for (const page of [app.main, app.bar]) {
      const everything = await page.evaluate(() => document.documentElement.outerHTML + JSON.stringify({ ...localStorage }));
      assert.doesNotMatch(everything, new RegExp(KEY));
    }
    const status = await actionCall('ai:status', { check: true }, 'parlex://app');
    assert.equal(status.status, 200);
    assert.equal(JSON.parse(status.body).value.host, host);
    assert.doesNotMatch(status.body, new RegExp(KEY));
    assert.doesNotMatch(status.body, /\/v1/);
    // Parlex's output holds the backend's too: the backend it starts writes where Parlex does.
    assert.match(app.log, /parlex-backend: listening on http:\/\/127\.0\.0\.1:3210/);
    assert.match(app.log, /parlex-backend: settings read again/);
    assert.doesNotMatch(app.log, new RegExp(KEY));

    // Another web origin gets no answer, nor a grant.
    const foreign = await actionCall('ai:status', {}, 'https://evil.example');
    assert.equal(foreign.status, 403);
    assert.equal(foreign.headers['access-control-allow-origin'], undefined);
    assert.doesNotMatch(foreign.body, /configured/);
  } finally {
    await app?.stop();
    // The backend outlives Parlex, as it does under the user manager: this test ends the ones it caused.
    for (const { pid } of processesOfHome(home)) process.kill(pid, 'SIGTERM');
    await waitFor(async () => processesOfHome(home).length === 0 && !(await portTaken(3210)), { what: 'the backend ended' });
    await upstream.close();
    rmSync(home, { recursive: true, force: true });
    rmSync(opener, { recursive: true, force: true });
  }
});

/** The stand-in user manager, started with the user's environment; resolves once it owns its name. */
async function startUserManager(home, unitDir, wantsDir) {
  const log = join(home, 'user-manager.jsonl');
  const proc = spawn('/usr/bin/python3', [join(root, 'tests', 'fixtures', 'fake-systemd', 'user_manager.py'), unitDir, wantsDir, log], {
    env: { ...process.env, HOME: home },
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  const calls = () => (existsSync(log) ? readFileSync(log, 'utf8').trim().split('\n').map((line) => JSON.parse(line)) : []);
  await waitFor(() => calls().some((line) => line.ready), { what: 'the user manager' });
  return {
    calls: () => calls().filter((line) => line.method && line.method !== 'GetUnitFileState' && line.method !== 'LoadUnit'),
    stop: () => new Promise((resolve) => {
      proc.on('exit', resolve);
      proc.kill('SIGTERM');
    }),
  };
}

test('with a user manager: the switch enables the user unit and the manager starts the backend; off, it is only disabled', { timeout: 120000 }, async () => {
  assert.equal(await portTaken(3210), false, 'something already listens on 127.0.0.1:3210, where this test starts the local backend');
  const home = mkdtempSync(join(tmpdir(), 'parlex-ai-service-'));
  const unitDir = join(home, 'data', 'systemd', 'user');
  const wantsDir = join(home, '.config', 'systemd', 'user', 'default.target.wants');
  const manager = await startUserManager(home, unitDir, wantsDir);
  let app;
  try {
    // The unit as the installation writes it, put in place after the manager started.
    mkdirSync(unitDir, { recursive: true });
    const template = readFileSync(join(root, 'packaging', 'parlex-backend.service.in'), 'utf8');
    writeFileSync(join(unitDir, 'parlex-backend.service'), template.replace('@PARLEX_BACKEND_EXEC@', backendExecutable));

    app = await Parlex.start({ home });
    await app.setStoredSettings({ onboarded: true });
    await waitFor(async () => (await currentNav(app)) === 'Home', { what: 'the dashboard', timeout: 15000 });
    await clickNav(app, 'Providers');
    await shown(app, 'The backend is not running', 'Providers: not running');
    assert.deepEqual(await app.call('get_local_backend'), {
      ok: { local: true, manager: 'session', atLogin: false, active: false, settingsFile: '~/.config/parlex/backend.ini' },
    });

    await app.main.evaluate(() => document.querySelector('[role="switch"][aria-label="Run the local AI backend at login"]').click());
    await shown(app, 'No AI service configured: add your key to ~/.config/parlex/backend.ini, then press Check again', 'no service');
    assert.equal(await loginSwitch(app), 'true');
    assert.equal(readlinkSync(join(wantsDir, 'parlex-backend.service')), join(unitDir, 'parlex-backend.service'));
    // Enabled and started by the manager; no login entry of Parlex's own.
    assert.deepEqual(manager.calls().map(({ method, args }) => [method, args]), [
      ['EnableUnitFiles', [['parlex-backend.service'], false, false]],
      ['Reload', []],
      ['StartUnit', ['parlex-backend.service', 'replace']],
    ]);
    assert.equal(existsSync(join(home, '.config', 'autostart', 'parlex-backend.desktop')), false);
    assert.deepEqual((await app.call('get_local_backend')).ok, {
      local: true, manager: 'session', atLogin: true, active: true, settingsFile: '~/.config/parlex/backend.ini',
    });

    await app.main.evaluate(() => document.querySelector('[role="switch"][aria-label="Run the local AI backend at login"]').click());
    await waitFor(async () => (await loginSwitch(app)) === 'false', { what: 'the switch off' });
    assert.deepEqual(manager.calls().slice(3).map(({ method, args }) => [method, args]), [
      ['DisableUnitFiles', [['parlex-backend.service'], false]],
      ['Reload', []],
    ]);
    assert.equal(existsSync(join(wantsDir, 'parlex-backend.service')), false);
    assert.equal(await statusText(app), 'No AI service configured: add your key to ~/.config/parlex/backend.ini, then press Check again');
  } finally {
    await app?.stop();
    await manager.stop();
    for (const { pid } of processesOfHome(home)) process.kill(pid, 'SIGTERM');
    await waitFor(async () => processesOfHome(home).length === 0 && !(await portTaken(3210)), { what: 'the backend ended' });
    rmSync(home, { recursive: true, force: true });
  }
});
