// Starts the real Parlex binary in the current (test) X session and drives its pages over the
// DevTools protocol.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'node:net';
import puppeteer from 'puppeteer-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const binary = process.env.PARLEX_BINARY ?? join(root, 'build', 'parlex');
/** Parlex built against the fake AI backend that tests start on this address. */
export const testBackendBinary = join(root, 'build', 'parlex-test-backend');
export const testBackendPort = 47821;

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(check, { timeout = 10000, interval = 50, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last})`);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

/** Parlex's windows that the X server shows, as ids (decimal strings). */
export function visibleParlexWindows() {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--classname', 'parlex'], { encoding: 'utf8' })
      .trim()
      .split('\n')
      .filter(Boolean);
  } catch {
    return [];
  }
}

export function xwininfo(id) {
  const out = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
  const num = (label) => Number(out.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: num('Absolute upper-left X'),
    y: num('Absolute upper-left Y'),
    width: num('Width'),
    height: num('Height'),
    viewable: /Map State: IsViewable/.test(out),
  };
}

export function xprop(id, ...names) {
  return execFileSync('xprop', ['-id', id, ...names], { encoding: 'utf8' });
}

export function hasState(id, state) {
  return xprop(id, '_NET_WM_STATE').includes(state);
}

export function desktopOf(id) {
  const m = xprop(id, '_NET_WM_DESKTOP').match(/= (\d+)/);
  return m ? Number(m[1]) : null;
}

export function activeWindowId() {
  const out = execFileSync('xprop', ['-root', '_NET_ACTIVE_WINDOW'], { encoding: 'utf8' });
  const m = out.match(/window id # (0x[0-9a-f]+)/);
  return m ? Number.parseInt(m[1], 16) : 0;
}

/** The keys the X server holds down now, by name, or "none". */
export const keysHeldDown = () =>
  execFileSync('python3', [join(root, 'tests', 'fixtures', 'pressed_keys.py')], { encoding: 'utf8' }).trim();

const hex = (id) => `0x${Number(id).toString(16)}`;
const lastLines = (text, count, keep = () => true) => text.trimEnd().split('\n').filter(keep).slice(-count).join('\n');

/** Every Parlex window, mapped or not, with what the window manager records of it. */
function parlexWindowStates() {
  let ids = [];
  try {
    ids = execFileSync('xdotool', ['search', '--classname', 'parlex'], { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
  return ids.map((id) => {
    try {
      const { x, y, width, height, viewable } = xwininfo(id);
      const recorded = xprop(id, 'WM_STATE', '_NET_WM_STATE', '_NET_WM_DESKTOP').replace(/\s+/g, ' ').trim();
      return `${hex(id)} ${width}x${height}+${x}+${y} ${viewable ? 'viewable' : 'not viewable'}; ${recorded}`;
    } catch {
      return `${hex(id)} gone`;
    }
  });
}

/** The main page's last window events and keys, and Parlex's last output less its engine options. */
async function describeApp(app) {
  const output = lastLines(app.log, 8, (line) => line.trim() !== '' && !line.startsWith('  *  '));
  return [`the main page's window events and keys (now ${Date.now() % 100000}):`, ...(await app.windowTrail()), 'Parlex, last lines:', output];
}

/**
 * The desktop as it is now, for a failure message: the keyboard focus, Parlex's windows, the window
 * manager's last requests and focus decisions and, given `app`, the main page's window events and
 * Parlex's last output.
 */
export async function describeDesktop(app) {
  const read = (what, fallback) => {
    try {
      return what();
    } catch {
      return fallback;
    }
  };
  const text = (command, ...args) => execFileSync(command, args, { encoding: 'utf8' }).replace(/\s+/g, ' ').trim();
  const noise = /ignoring enters|Error focusing\?/;
  const managerLog = read(() => {
    const log = readFileSync(join(process.env.PARLEX_SESSION_DIR, 'openbox.log'), 'utf8');
    return lastLines(log, 30, (line) => !noise.test(line));
  }, '(none)');
  const focus = read(() => hex(text('xdotool', 'getwindowfocus', '-f')), '?');
  const desktops = read(() => text('xprop', '-root', '_NET_CURRENT_DESKTOP', '_NET_SHOWING_DESKTOP'), '');
  const active = read(() => hex(activeWindowId()), '?');
  return [
    `X focus ${focus}, active window ${active}; ${desktops}; keys held down: ${read(keysHeldDown, '?')}`,
    'Parlex windows:',
    ...parlexWindowStates().map((line) => `  ${line}`),
    "the window manager's last lines:",
    managerLog,
    ...(app ? await describeApp(app) : []),
  ].join('\n');
}

/** For `.catch`: adds describeDesktop(app) to the error's message and throws it on. */
export const withDesktop = (app) => async (error) => {
  error.message += `\n${await describeDesktop(app)}`;
  throw error;
};

/** Runs in the main page: keeps the window events and the keys it receives, for describeDesktop. */
function keepWindowTrail() {
  window.__windowTrail = [];
  const note = (what) => {
    window.__windowTrail.push(`${Date.now() % 100000} ${what}`);
    if (window.__windowTrail.length > 40) window.__windowTrail.shift();
  };
  const watched = new Set(['window-focus', 'duvodada-show', 'duvodada-collapse']);
  const listen = () => {
    if (!window.__parlexHost) return setTimeout(listen, 10);
    window.__parlexHost.then((host) =>
      host.event.connect((name, payload) => {
        if (watched.has(name)) note(`${name} ${payload}`);
      }),
    );
  };
  listen();
  window.addEventListener('keydown', (event) => note(`key ${event.key}${event.repeat ? ' (repeat)' : ''}`), true);
}

// A Parlex left running would own the single-instance name and answer every later start of the
// run in its place, so whatever a failing test leaves behind is killed when its file ends.
const running = new Set();
process.on('exit', () => {
  for (const proc of running) proc.kill('SIGKILL');
});

export class Parlex {
  /** `home` keeps the user's data folder across starts (the caller removes it). */
  static async start({ env = {}, args = [], executable = binary, home } = {}) {
    // A key left down by an earlier test repeats into every window that gets the focus.
    const held = keysHeldDown();
    if (held !== 'none') throw new Error(`keys held down before Parlex starts: ${held}; a test before this one left them pressed`);
    const port = await freePort();
    const keepHome = Boolean(home);
    home ??= mkdtempSync(join(tmpdir(), 'parlex-home-'));
    const proc = spawn(executable, args, {
      env: {
        ...process.env,
        HOME: home,
        XDG_DATA_HOME: join(home, 'data'),
        XDG_RUNTIME_DIR: home,
        QTWEBENGINE_DISABLE_SANDBOX: '1',
        QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
        ...env,
      },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const app = new Parlex(proc, port, keepHome ? null : home);
    try {
      await app.connect();
    } catch (error) {
      await app.stop();
      throw error;
    }
    return app;
  }

  constructor(proc, port, home) {
    this.proc = proc;
    this.port = port;
    this.home = home;
    this.log = '';
    this.recorders = 0;
    proc.stdout.on('data', (d) => (this.log += d));
    proc.stderr.on('data', (d) => (this.log += d));
    running.add(proc);
    this.exited = new Promise((resolve) =>
      proc.on('exit', (code, signal) => {
        running.delete(proc);
        resolve({ code, signal });
      }),
    );
  }

  async connect() {
    this.browser = await waitFor(
      async () => puppeteer.connect({ browserURL: `http://127.0.0.1:${this.port}`, defaultViewport: null }),
      { timeout: 20000, what: 'DevTools endpoint' },
    );
    this.main = await this.pageFor((url) => !url.includes('window=bar'));
    this.bar = await this.pageFor((url) => url.includes('window=bar'));
    await this.main.evaluateOnNewDocument(keepWindowTrail);
    await this.main.evaluate(keepWindowTrail);
  }

  /** The main page's last window events and keys, oldest first, each with the wall clock's milliseconds. */
  windowTrail() {
    return this.main.evaluate(() => (window.__windowTrail ?? []).slice(-20)).catch((error) => [`unreadable: ${error.message}`]);
  }

  async pageFor(match) {
    const target = await waitFor(
      () => this.browser.targets().find((t) => t.type() === 'page' && t.url().startsWith('parlex://') && match(t.url())),
      { what: 'page target' },
    );
    const page = await target.page();
    await waitFor(() => page.evaluate(() => Boolean(window.__parlexHost)), { what: 'host object' });
    return page;
  }

  /** Waits until the main page has restored its settings and shown its first surface. */
  async firstShown() {
    await waitFor(() => visibleParlexWindows().length > 0, { what: 'first surface', timeout: 15000 });
  }

  /** Merges `change` into the stored settings and reloads the main page so that it restores them. */
  async setStoredSettings(change) {
    await waitFor(() => this.main.evaluate(() => localStorage.getItem('orvik-app-v1') !== null), { what: 'settings saved' });
    await this.main.evaluate((change) => {
      const saved = JSON.parse(localStorage.getItem('orvik-app-v1'));
      Object.assign(saved.state, change);
      localStorage.setItem('orvik-app-v1', JSON.stringify(saved));
    }, change);
    await this.main.reload();
    await waitFor(() => this.main.evaluate(() => Boolean(window.__parlexHost)), { what: 'host object' });
  }

  /** Calls a native command from a page; resolves { ok } or { error }. */
  call(name, args = {}, page = this.main) {
    return page.evaluate(
      async (name, args) => {
        try {
          return { ok: await window.__parlexClient.call(name, args) };
        } catch (error) {
          return { error: error.message, code: error.code };
        }
      },
      name,
      args,
    );
  }

  /** Collects the events a page receives; returns a function reading them. */
  async recordEvents(page, name) {
    const key = `__events_${name.replace(/\W/g, '_')}_${++this.recorders}`;
    await page.evaluate(
      async (name, key) => {
        window[key] = [];
        const host = await window.__parlexHost;
        host.event.connect((n, payload) => {
          if (n === name) window[key].push(payload === '' ? null : JSON.parse(payload));
        });
      },
      name,
      key,
    );
    return () => page.evaluate((key) => window[key], key);
  }

  async stop() {
    if (this.proc.exitCode === null && this.proc.signalCode === null) {
      this.proc.kill('SIGTERM');
      const timer = setTimeout(() => this.proc.kill('SIGKILL'), 10000);
      await this.exited;
      clearTimeout(timer);
    }
    try {
      this.browser?.disconnect();
    } catch {}
    if (this.home) rmSync(this.home, { recursive: true, force: true });
  }

  desktopEvents() {
    const file = join(process.env.PARLEX_SESSION_DIR, 'desktop-events.jsonl');
    return readFileSync(file, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
  }
}
