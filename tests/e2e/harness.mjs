// Starts the real Parlex binary in the current (test) X session and drives its pages over the
// DevTools protocol.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'node:net';
import puppeteer from 'puppeteer-core';
import { keepWindowTrail } from './diagnostics.mjs';
import { desktop } from './driver.mjs';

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

/** The environment that makes Parlex's pages record from a WAV file instead of a microphone. */
export const microphone = (wav) => ({
  QTWEBENGINE_CHROMIUM_FLAGS: `--use-fake-device-for-media-stream --use-file-for-fake-audio-capture=${wav}`,
});

/** The page's text, for checking what a user reads. */
export const pageText = (app) => app.main.evaluate(() => document.body.innerText);
export const currentNav = (app) => app.main.evaluate(() => document.querySelector('nav [aria-current="page"]')?.textContent ?? null);
export const clickNav = (app, label) =>
  app.main.evaluate((label) => [...document.querySelectorAll('nav button')].find((b) => b.textContent === label).click(), label);
/** Clicks the page's button that reads `name` once it is enabled (a button is disabled while its work runs). */
export const clickButton = (page, name) =>
  waitFor(
    () =>
      page.evaluate((name) => {
        const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === name && !b.disabled);
        button?.click();
        return button !== undefined;
      }, name),
    { what: `an enabled button "${name}"` },
  );
/** The settings the main page has stored. */
export const stored = (app) => app.main.evaluate(() => JSON.parse(localStorage.getItem('orvik-app-v1')).state);
export const notifications = (app) => app.desktopEvents().filter((e) => e.kind === 'notification');

/** Whether Parlex holds the accelerator system-wide now. */
export const shortcutRegistered = async (app, accelerator) => (await app.call('is_shortcut_registered', { accelerator })).ok === true;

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
    const held = desktop.keysHeldDown();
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
    await waitFor(() => page.evaluate(() => Boolean(window.__parlexClient)), { what: 'host client' });
    return page;
  }

  /** Waits until the main page has restored its settings and shown its first surface. */
  async firstShown() {
    await waitFor(() => desktop.parlexWindows().length > 0, { what: 'first surface', timeout: 15000 });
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
    await waitFor(() => this.main.evaluate(() => Boolean(window.__parlexClient)), { what: 'host client' });
  }

  /** Calls the host from a page, through the page's own client; resolves { ok } or { error, code }. */
  call(name, args = {}, page = this.main) {
    return page.evaluate(
      (name, args) =>
        window.__parlexClient.call(name, args).then(
          (ok) => ({ ok }),
          (error) => ({ error: error.message, code: error.code }),
        ),
      name,
      args,
    );
  }

  /** Sends the host a call whose arguments are any text, past the page's client; resolves the answer. */
  rawCall(name, argsText, page = this.main) {
    return page.evaluate(
      async (name, argsText) => {
        const host = await window.__parlexHost;
        const id = 1_000_000 + Math.floor(Math.random() * 1_000_000);
        return new Promise((resolve) => {
          const answered = (answerId, answer) => {
            if (answerId !== id) return;
            host.answered.disconnect(answered);
            resolve(JSON.parse(answer));
          };
          host.answered.connect(answered);
          host.call(id, name, argsText);
        });
      },
      name,
      argsText,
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
