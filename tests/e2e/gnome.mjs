// The GNOME Wayland test desktop (scripts/test-session --wayland gnome): its native Wayland
// applications, the accessibility bus as other programs see it, the remote-desktop and global-shortcut
// portals and the Wayland clipboard. The only module that runs the Wayland-side tools.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { root, waitFor } from './harness.mjs';
import { gtkField } from './desktop.mjs';

const fixtures = join(root, 'tests', 'fixtures');
const python = (script, args, options = {}) =>
  execFileSync('/usr/bin/python3', [join(fixtures, script), ...args], { encoding: 'utf8', ...options });

/** True inside the GNOME Wayland test desktop. */
export const onGnomeWayland = () =>
  process.env.XDG_SESSION_TYPE === 'wayland' && /gnome/i.test(process.env.XDG_CURRENT_DESKTOP ?? '') &&
  Boolean(process.env.WAYLAND_DISPLAY);

/** A GTK 3 field running natively on Wayland (see desktop.mjs's gtkField for the options). */
export const waylandGtkField = (options = {}) => gtkField({ ...options, env: { GDK_BACKEND: 'wayland' } });

/** A GTK 4 entry running natively on Wayland; `state()` reads its text and caret. */
export async function waylandGtk4Field({ text = '', title = 'gtk4 field' } = {}) {
  const file = join(mkdtempSync(join(tmpdir(), 'field-')), 'state');
  const proc = spawn('/usr/bin/python3', [join(fixtures, 'targets', 'gtk4_field.py'), '--text', text, '--title', title, '--state', file], {
    stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, GDK_BACKEND: 'wayland' },
  });
  let out = '';
  proc.stdout.on('data', (d) => (out += d));
  await waitFor(() => out.includes('ready'), { what: 'the GTK 4 field focused', timeout: 20000 });
  return {
    proc,
    stop: () => proc.exitCode === null && proc.signalCode === null && proc.kill('SIGKILL'),
    state() {
      const content = readFileSync(file, 'utf8');
      return { text: content.slice(content.indexOf('\n\n') + 2), caret: Number(content.match(/^caret (\d+)$/m)?.[1]) };
    },
  };
}

/**
 * Chromium running natively on Wayland, as a user starts it, with a page holding one text area that
 * has the focus and the caret at `caret` (its end by default). `state()` reads the text area over the
 * DevTools protocol: its text, selection, whether it has the focus, and every focus loss so far.
 */
export async function waylandChromiumField({ text = '', caret = text.length } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'chromium-profile-'));
  const page = pathToFileURL(join(fixtures, 'targets', 'textarea.html'));
  page.search = new URLSearchParams({ text, caret: String(caret) }).toString();
  const proc = spawn('chromium', [
    '--ozone-platform=wayland', `--user-data-dir=${profile}`, '--no-first-run', '--no-default-browser-check',
    '--password-store=basic', '--remote-debugging-port=0',
    // Chromium refuses to run as root inside its sandbox.
    ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
    page.href,
  ], { stdio: 'ignore', detached: true });
  // Chromium's helper processes write into the profile too: the whole group goes, and the removal
  // tries again while their last writes land.
  const stop = () => {
    try {
      process.kill(-proc.pid, 'SIGKILL');
    } catch {
      // already gone
    }
    rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  };
  try {
    // With port 0 Chromium takes a free port and writes it into the profile.
    const port = await waitFor(() => readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0], {
      what: 'Chromium\'s DevTools port', timeout: 30000,
    });
    const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null });
    const tab = await waitFor(async () => (await browser.pages()).find((p) => p.url().startsWith('file:')), { what: 'the page' });
    const state = () => tab.evaluate(() => {
      const field = document.getElementById('field');
      return {
        text: field.value, selection: [field.selectionStart, field.selectionEnd],
        focused: document.hasFocus() && document.activeElement === field, focusLosses: window.fieldEvents,
      };
    });
    await waitFor(async () => (await state()).focused, { what: 'the text area focused', timeout: 20000 });
    return {
      proc,
      state,
      screenshot: (path) => tab.screenshot({ path }),
      stop() {
        browser.disconnect();
        stop();
      },
    };
  } catch (error) {
    stop();
    throw error;
  }
}

/** The focused object on the accessibility bus: { application, pid, role }, or null. */
export function accessibleFocus() {
  let out;
  try {
    out = python('atspi_tool.py', ['focused']).trim();
  } catch (error) {
    // The tool says "none" and fails when nothing has the focus.
    if (error.stdout?.trim() === 'none') return null;
    throw error;
  }
  const [application, pid, ...role] = out.split(' ');
  return { application, pid: Number(pid), role: role.join(' ') };
}

/** Inserts `text` at the focused field's caret through the accessibility bus, as another program could. */
export const accessibleInsert = (text) => python('atspi_tool.py', ['insert', text]);

/** Selects characters `start` to `end` of the focused field, as the user would. */
export const accessibleSelect = (start, end) => python('atspi_tool.py', ['select', String(start), String(end)]);

/** Puts the focused field's caret at `offset`. */
export const accessibleCaret = (offset) => python('atspi_tool.py', ['caret', String(offset)]);

/** Whether the remote-desktop portal's stand-in backend grants the next consents. */
export function answerRemoteDesktopConsent(grant) {
  writeFileSync(join(process.env.PARLEX_SESSION_DIR, 'remote-desktop-consent'), grant ? 'grant' : 'refuse');
}

/**
 * Sends chords ("ctrl+v", "x") through the remote-desktop portal, consent included; true when the
 * consent was given and the keys sent.
 */
export function portalKeys(...chords) {
  try {
    return python('portal_keys.py', chords, { stdio: ['ignore', 'pipe', 'ignore'] }).includes('sent');
  } catch {
    return false;
  }
}

/** What the session's stand-in services saw, one event a line, oldest first. */
const sessionEvents = () =>
  readFileSync(join(process.env.PARLEX_SESSION_DIR, 'desktop-events.jsonl'), 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line));

/** What the portal's stand-in backend saw: consents asked, keys sent, sessions closed. */
export function remoteDesktopEvents() {
  return sessionEvents().filter((event) => event.kind.startsWith('remote-desktop-') && event.kind !== 'remote-desktop-portal-ready');
}

/** True when the session's portal offers global shortcuts (scripts/test-session --wayland gnome-shortcuts). */
export const onShortcutPortal = () =>
  Boolean(process.env.PARLEX_SESSION_DIR) && sessionEvents().some((event) => event.kind === 'shortcuts-portal-ready');

/** What the global-shortcut portal's stand-in backend saw: sessions made and closed, bindings, keys. */
export const globalShortcutEvents = () =>
  sessionEvents().filter((event) => event.kind.startsWith('shortcut') && event.kind !== 'shortcuts-portal-ready');

/** The user presses (or releases) the keys the desktop bound to the portal shortcut `id`. */
export const pressPortalShortcut = (id, pressed = true) =>
  execFileSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.impl.portal.desktop.parlexshortcuts',
    '--object-path', '/org/parlex/test/Shortcuts', '--method', `org.parlex.test.Shortcuts.${pressed ? 'Press' : 'Release'}`, id],
  { stdio: 'ignore', timeout: 5000 });

/**
 * How the desktop answers the portal bindings asked from now on: with `response` (0 bound, 1 the
 * user cancelled), leaving out the shortcuts `refused` (ids), and binding those `chosen`
 * ({ id: trigger }) on other keys.
 */
export function answerPortalBindings(response, refused = [], chosen = {}) {
  const text = (value) => `'${value.replace(/[\\']/g, '\\$&')}'`;
  execFileSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.impl.portal.desktop.parlexshortcuts',
    '--object-path', '/org/parlex/test/Shortcuts', '--method', 'org.parlex.test.Shortcuts.SetAnswer', String(response),
    `@as [${refused.map(text).join(', ')}]`,
    `@a{ss} {${Object.entries(chosen).map(([id, trigger]) => `${text(id)}: ${text(trigger)}`).join(', ')}}`],
  { stdio: 'ignore', timeout: 5000 });
}

/** The Wayland clipboard's text, null when it holds none. */
export function waylandClipboardText() {
  try {
    return execFileSync('wl-paste', ['--no-newline'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 5000 });
  } catch {
    return null;
  }
}

/**
 * Puts `text` on the clipboard as a Wayland client does. wl-copy leaves a process behind that serves
 * it until the next copy, or until the compositor ends.
 */
export const waylandCopy = (text) => execFileSync('wl-copy', [text], { stdio: 'ignore', timeout: 5000 });
