// One Parlex per session and the command line that drives it: a second start shows the first's
// dashboard and leaves; --toggle-dictation, --palette, --run-command and --quit reach the running one
// over the session bus; bad options, a hung or foreign owner of the bus name and a start during a start.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, binary, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone } from './harness.mjs';
import { desktop } from './driver.mjs';
import { gtkField } from './desktop.mjs';
import { speechLikeWav, describeWav } from './audio.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));

/** The tray items registered on the test desktop so far. */
const trayItems = () =>
  readFileSync(join(process.env.PARLEX_SESSION_DIR, 'desktop-events.jsonl'), 'utf8')
    .trim()
    .split('\n')
    .map((line) => JSON.parse(line))
    .filter((event) => event.kind === 'tray-item');
const busNameOwned = () =>
  execFileSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
    '--method', 'org.freedesktop.DBus.NameHasOwner', 'app.parlex.Parlex'], { encoding: 'utf8' }).includes('true');

// The session's runtime folder, which the toolkit warns about when it is missing.
const runtimeDir = mkdtempSync(join(tmpdir(), 'parlex-runtime-'));
after(() => rmSync(runtimeDir, { recursive: true, force: true }));

/** Runs the executable to its end without blocking the tests' event loop (puppeteer keeps talking). */
function parlex(args, { executable = binary, env = {} } = {}) {
  return new Promise((resolve) => {
    const started = Date.now();
    const proc = spawn(executable, args, { env: { ...process.env, XDG_RUNTIME_DIR: runtimeDir, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    proc.stdout.on('data', (d) => (stdout += d));
    proc.stderr.on('data', (d) => (stderr += d));
    const timer = setTimeout(() => proc.kill('SIGKILL'), 30000);
    proc.on('exit', (status, signal) => {
      clearTimeout(timer);
      resolve({ status, signal, stdout, stderr, ms: Date.now() - started });
    });
  });
}

/**
 * A program other than Parlex holding Parlex's bus name. With `handler` (Python, the body of its method
 * handler) it also serves Parlex's object; without, it serves nothing.
 */
async function busNameHolder(handler = '') {
  const script = `
import os
from gi.repository import Gio, GLib
XML = """<node><interface name="app.parlex.Parlex"><method name="Show"/></interface></node>"""
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
held = []
def call(conn, sender, path, iface, method, params, invocation):
${handler ? handler.replace(/^/gm, '    ') : '    invocation.return_value(None)'}
if ${handler ? 'True' : 'False'}:
    bus.register_object("/app/parlex/Parlex", Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], call, None, None)
bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
              GLib.Variant("(su)", ("app.parlex.Parlex", 4)), None, Gio.DBusCallFlags.NONE, -1, None)
print("ready", flush=True)
GLib.MainLoop().run()
`;
  const proc = spawn('/usr/bin/python3', ['-c', script], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  proc.stdout.on('data', (d) => (out += d));
  await waitFor(() => out.includes('ready'), { what: 'the bus name taken' });
  return proc;
}

test('help, version and bad options: printed without a display or a running Parlex, bad ones with exit status 2', async () => {
  const noDisplay = { DISPLAY: '', DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent' };
  const help = await parlex(['--help'], { env: noDisplay });
  assert.equal(help.status, 0);
  assert.match(help.stdout, /^Usage: parlex \[OPTION\]/);
  for (const option of ['--show', '--toggle-dictation', '--dictation-press', '--dictation-release', '--palette', '--run-command', '--quit', '--background', '--help', '--version']) {
    assert.ok(help.stdout.includes(`  ${option} `), option);
  }
  assert.deepEqual(await parlex(['--version'], { env: noDisplay }).then((r) => [r.status, r.stdout]), [0, 'Parlex 0.1.1\n']);

  for (const [args, problem] of [
    [['--bogus'], 'parlex: unknown option "--bogus"'],
    [['--show', '--show'], 'parlex: "--show" is given more than once'],
    [['--quit', '--palette'], 'parlex: "--quit" and "--palette" cannot be used together'],
    [['dictate'], 'parlex: unknown option "dictate"'],
    [['--run-command'], 'parlex: "--run-command" needs a command\'s id, such as builtin.polish'],
    [['--run-command', 'custom.1; reboot'], 'parlex: "custom.1; reboot" is not a command\'s id (builtin.NAME or custom.DIGITS)'],
  ]) {
    const run = await parlex(args, { env: noDisplay });
    assert.equal(run.status, 2, args.join(' '));
    assert.ok(run.stderr.startsWith(`${problem}\n\nUsage: parlex`), run.stderr);
    assert.equal(run.stdout, '');
  }
  const french = await parlex(['--toggle', '--quit'], { env: { ...noDisplay, LANG: 'fr_FR.UTF-8', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '' } });
  assert.equal(french.status, 2);
  assert.ok(french.stderr.startsWith('parlex: option inconnue « --toggle »\n\nUtilisation : parlex [OPTION]'), french.stderr);
});

test('with no Parlex running, requests for it say so and fail; without a session bus too', async () => {
  assert.equal(busNameOwned(), false, 'no Parlex left over from another test');
  for (const options of [['--toggle-dictation'], ['--dictation-press'], ['--dictation-release'], ['--palette'], ['--run-command', 'builtin.polish'], ['--quit']]) {
    const run = await parlex(options);
    assert.deepEqual([run.status, run.stderr], [1, 'Parlex is not running.\n'], options.join(' '));
  }
  const spanish = await parlex(['--quit'], { env: { LANG: 'es_ES.UTF-8', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '' } });
  assert.equal(spanish.stderr, 'Parlex no está en marcha.\n');
  const noBus = await parlex(['--palette'], { env: { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent' } });
  assert.equal(noBus.status, 1);
  assert.match(noBus.stderr, /session bus cannot be reached/);
});

describe('a running Parlex, driven from the command line', () => {
  let backend;
  let app;
  const home = mkdtempSync(join(tmpdir(), 'parlex-home-'));
  const calls = (path) => backend.requests().filter((r) => r.path === path);

  before(async () => {
    backend = await startFakeBackend({ port: testBackendPort });
    app = await Parlex.start({ executable: testBackendBinary, env: microphone(speechLikeWav()), home });
    await app.setStoredSettings({ onboarded: true });
    await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'the dashboard', timeout: 15000 });
  });
  after(async () => {
    await app?.stop();
    await backend?.close();
    rmSync(home, { recursive: true, force: true });
  });

  test('a second start exits 0, the first shows its dashboard, and the tray keeps one item', async () => {
    await app.call('present_presence_bar');
    await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'the presence bar alone' });
    const items = trayItems().length;

    const second = await parlex([], { executable: testBackendBinary });
    assert.deepEqual([second.status, second.stderr], [0, ''], 'the second start leaves quietly');
    console.log(`a second start ended after ${second.ms} ms`);
    await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'the dashboard of the first' });
    const main = desktop.parlexWindows().find((id) => desktop.geometry(id).width === 980);
    await waitFor(() => desktop.activeWindow() === Number(main), { what: 'the dashboard focused' });

    assert.deepEqual(await parlex(['--show']).then((r) => r.status), 0, '--show is a second start too');
    await sleep(500);
    assert.equal(trayItems().length, items, 'no second tray item');
    assert.equal(app.proc.exitCode, null);
  });

  test('--toggle-dictation twice dictates the microphone into the focused GTK field', async () => {
    await app.call('present_presence_bar');
    backend.reset();
    backend.script([
      { path: 'ai:transcribe', result: { text: 'hello from the command line' } },
      { path: 'ai:complete', result: { text: 'Hello from the command line.' } },
    ]);
    const field = await gtkField({ title: 'toggle target' });
    try {
      const fieldWindow = desktop.activeWindow();
      assert.equal((await parlex(['--toggle-dictation'])).status, 0);
      await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'the dictation HUD' });
      await sleep(1500);
      assert.equal((await parlex(['--toggle-dictation'])).status, 0);
      await waitFor(() => field.state().text === 'Hello from the command line.', { what: 'the text in the field', timeout: 15000 });
      assert.equal(desktop.activeWindow(), fieldWindow);
      assert.equal(calls('ai:transcribe').length, 1);
      const wav = describeWav(Buffer.from(calls('ai:transcribe')[0].args.audio, 'base64'));
      assert.ok(wav.seconds > 1.2 && wav.seconds < 3, `recorded ${wav.seconds} s between the two calls`);
    } finally {
      field.stop();
    }
  });

  test('--palette opens the command palette', async () => {
    await app.call('present_presence_bar');
    await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'the presence bar alone' });
    assert.equal((await parlex(['--palette'])).status, 0);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[cmdk-input]') !== null), { what: 'the palette' });
    await app.main.keyboard.press('Escape');
  });

  test('--run-command runs the command on the selected text of the focused application; a bad id on the bus is refused', async () => {
    await app.call('present_presence_bar');
    backend.reset();
    backend.script({ path: 'ai:complete', result: { text: 'world' } });
    const field = await gtkField({ title: 'command target', text: 'Hello wrold', select: [6, 11] });
    try {
      await waitFor(() => field.state().selection?.join() === '6,11', { what: 'the selection' });
      assert.equal((await parlex(['--run-command', 'builtin.fix_grammar'])).status, 0);
      await waitFor(() => field.state().text === 'Hello world', { what: 'the selection replaced', timeout: 15000 });
      assert.equal(calls('ai:complete').at(-1).args.messages[1].content, '<selected_text>\nwrold\n</selected_text>');
    } finally {
      field.stop();
    }
    let refused = '';
    try {
      execFileSync('gdbus', ['call', '--session', '--dest', 'app.parlex.Parlex', '--object-path', '/app/parlex/Parlex',
        '--method', 'app.parlex.Parlex.RunCommand', '../builtin.polish'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
      refused = String(error.stderr);
    }
    assert.match(refused, /InvalidArgs/);
  });

  test('--quit ends it with code 0 and the settings kept; then the name is free', async () => {
    await app.main.evaluate(() => localStorage.setItem('parlex-test-marker', 'kept over --quit'));
    await sleep(300);
    const quit = await parlex(['--quit']);
    assert.deepEqual([quit.status, quit.stderr], [0, '']);
    assert.deepEqual(await app.exited, { code: 0, signal: null });
    assert.equal(busNameOwned(), false, 'the name is free once --quit returns');

    app = await Parlex.start({ executable: testBackendBinary, home });
    assert.equal(await app.main.evaluate(() => localStorage.getItem('parlex-test-marker')), 'kept over --quit');
  });
});

test('a start in the background shows only the presence bar; --show brings the dashboard', async () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex-home-'));
  let app = await Parlex.start({ home });
  try {
    await app.setStoredSettings({ onboarded: true });
    await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'the dashboard' });
    await app.stop();

    app = await Parlex.start({ home, args: ['--background'] });
    await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'the presence bar', timeout: 15000 });
    await sleep(1500);
    assert.deepEqual(desktop.visibleSizes(), ['168x18'], 'no dashboard after a while either');
    assert.equal((await parlex(['--show'])).status, 0);
    await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'the dashboard' });
  } finally {
    await app.stop();
    rmSync(home, { recursive: true, force: true });
  }
});

test('a second start while the first is still starting: one Parlex, which shows its first surface', async () => {
  const trayBefore = trayItems().length;

  const first = Parlex.start();
  // The name is taken at the very start, before the windows are built.
  await waitFor(busNameOwned, { what: 'the first holding the name', interval: 10 });
  const second = await parlex([]);
  const app = await first;
  try {
    assert.deepEqual([second.status, second.stderr], [0, '']);
    await waitFor(() => desktop.visibleSizes().join() === '920x680', { what: 'onboarding, once', timeout: 15000 });
    await sleep(500);
    assert.equal(trayItems().length, trayBefore + 1, 'one tray item');
  } finally {
    await app.stop();
  }
});

describe('the bus name held by something else', () => {
  test('another program: a clear message, no Parlex, for a start and for a request', async () => {
    const holder = await busNameHolder();
    try {
      const start = await parlex([]);
      assert.equal(start.status, 1);
      assert.match(start.stderr, new RegExp(`^Another program \\(process ${holder.pid}\\) holds Parlex's name on the session bus`));
      const request = await parlex(['--toggle-dictation']);
      assert.equal(request.status, 1);
      assert.match(request.stderr, /^Another program \(process \d+\) holds Parlex's name/);
      assert.deepEqual(desktop.parlexWindows(), []);
    } finally {
      holder.kill();
    }
  });

  test('a hung Parlex: the start gives up with a message naming its process', async () => {
    const holder = await busNameHolder('held.append(invocation)  # never answered');
    try {
      const start = await parlex([]);
      assert.equal(start.status, 1);
      assert.match(start.stderr, new RegExp(`^Parlex is already running \\(process ${holder.pid}\\) but does not answer`));
      assert.deepEqual(desktop.parlexWindows(), []);
    } finally {
      holder.kill();
    }
  });

  test('an owner that ends while asked: the new start takes its place', async () => {
    const holder = await busNameHolder('os._exit(0)  # gone without an answer');
    const app = await Parlex.start();
    try {
      assert.notEqual(holder.exitCode, null, 'the holder was asked and ended');
      await waitFor(() => desktop.visibleSizes().length > 0, { what: 'Parlex shown', timeout: 15000 });
      assert.equal((await parlex(['--show'])).status, 0, 'and answers as the running Parlex');
    } finally {
      await app.stop();
    }
  });
});
