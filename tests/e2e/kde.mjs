// The KDE test desktop (scripts/test-session --wayland kde): keys pressed on KWin's fake input as the
// user's keyboard would, and what KWin says of the active window through its scripting. The only
// module that runs KDE's tools; the native Wayland applications, the accessibility bus and the Wayland
// clipboard are the same as on GNOME's session (gnome.mjs).
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { root, sleep, waitFor } from './harness.mjs';

/** True inside the KDE test desktop. */
export const onKde = () =>
  process.env.XDG_SESSION_TYPE === 'wayland' && /kde/i.test(process.env.XDG_CURRENT_DESKTOP ?? '') && Boolean(process.env.WAYLAND_DISPLAY);

// evdev codes of the keys the tests press.
const codes = {
  ctrl: 29, shift: 42, alt: 56, space: 57, d: 32, g: 34, k: 37, escape: 1,
};
const keys = join(root, 'build', 'parlex-kde-keys');
const codeOf = (name) => {
  if (!(name in codes)) throw new Error(`no evdev code known for ${name}`);
  return codes[name];
};

/**
 * Holds `modifiers` and `key` down for `holdMs`, then lets go in the reverse order; resolves when all
 * is released.
 */
export function holdKeys(modifiers, key, holdMs) {
  const down = [...modifiers, key].map((name) => `down:${codeOf(name)}`);
  const up = [key, ...[...modifiers].reverse()].map((name) => `up:${codeOf(name)}`);
  const proc = spawn(keys, [...down, `wait:${holdMs}`, ...up], { stdio: 'inherit' });
  return new Promise((resolve, reject) => {
    proc.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`parlex-kde-keys ended with ${code}`))));
    proc.on('error', reject);
  });
}

/** Presses a chord briefly; resolves when it is released. */
export const pressKeys = (modifiers, key) => holdKeys(modifiers, key, 50);

const kwinLog = () => readFileSync(join(process.env.PARLEX_SESSION_DIR, 'kwin.log'), 'utf8');
const gdbus = (...args) => execFileSync('gdbus', ['call', '--session', '--dest', 'org.kde.KWin', ...args], { encoding: 'utf8', timeout: 5000 });
let scripts = 0;

// Runs `source` as a KWin script under a name of its own; its print() lines land in KWin's log.
function runScript(source) {
  const name = `parlex-test-${process.pid}-${++scripts}`;
  const file = join(process.env.PARLEX_SESSION_DIR, `${name}.js`);
  writeFileSync(file, source);
  gdbus('--object-path', '/Scripting', '--method', 'org.kde.kwin.Scripting.loadScript', file, name);
  gdbus('--object-path', '/Scripting', '--method', 'org.kde.kwin.Scripting.start');
  return {
    name,
    unload() {
      gdbus('--object-path', '/Scripting', '--method', 'org.kde.kwin.Scripting.unloadScript', name);
      rmSync(file, { force: true });
    },
  };
}

// The lines a script printed with `marker`, oldest first.
const printed = (marker) =>
  kwinLog().split('\n').filter((line) => line.startsWith(`js: ${marker} `)).map((line) => line.slice(`js: ${marker} `.length));

/** The process of the window KWin has active, 0 when none is. */
export async function activeWindowPid() {
  const marker = `parlex-active-${process.pid}-${scripts + 1}`;
  const script = runScript(`print("${marker} " + (workspace.activeClient ? workspace.activeClient.pid : 0));`);
  try {
    return Number(await waitFor(() => printed(marker)[0], { what: 'KWin\'s answer', timeout: 5000 }));
  } finally {
    script.unload();
  }
}

/**
 * Records the windows KWin makes active from now on; `stop()` ends the recording and resolves with
 * their processes (0 for none), in order.
 */
export async function watchFocus() {
  const marker = `parlex-focus-${process.pid}-${scripts + 1}`;
  const script = runScript(`
    print("${marker} start");
    workspace.clientActivated.connect(function (client) { print("${marker} " + (client ? client.pid : 0)); });`);
  await waitFor(() => printed(marker).includes('start'), { what: 'the focus watch', timeout: 5000 });
  return {
    async stop() {
      await sleep(200);
      script.unload();
      return printed(marker).filter((line) => line !== 'start').map(Number);
    },
  };
}

/** Parlex's shortcuts in KDE's global shortcuts service: [{ id, name, keys }], keys as the toolkit's key codes. */
export function kdeShortcuts() {
  const out = execFileSync('gdbus', ['call', '--session', '--dest', 'org.kde.kglobalaccel', '--object-path', '/component/parlex',
    '--method', 'org.kde.kglobalaccel.Component.allShortcutInfos'], { encoding: 'utf8', timeout: 5000 });
  return [...out.matchAll(/\('([^']*)', '([^']*)', 'parlex', '[^']*', '[^']*', '[^']*', (?:@ai )?\[([^\]]*)\]/g)]
    .map(([, id, name, keys]) => ({ id, name, keys: keys.split(',').filter(Boolean).map(Number) }));
}

/** Another program takes `keyCode` (the toolkit's key code) in KDE's global shortcuts service; returns its release. */
export function holdInKde(component, keyCode) {
  const id = `['${component}', 'held', '${component}', 'Held']`;
  const call = (method, ...args) => execFileSync('gdbus', ['call', '--session', '--dest', 'org.kde.kglobalaccel', '--object-path',
    '/kglobalaccel', '--method', `org.kde.KGlobalAccel.${method}`, id, ...args], { encoding: 'utf8', timeout: 5000 });
  call('doRegister');
  call('setShortcut', `[${keyCode}]`, '6');
  return () => call('unRegister');
}

/** Gives Parlex's action `id` the keys `keyCodes` (the toolkit's key codes), as KDE's settings do. */
export function setKdeKeys(id, keyCodes) {
  execFileSync('gdbus', ['call', '--session', '--dest', 'org.kde.kglobalaccel', '--object-path', '/kglobalaccel', '--method',
    'org.kde.KGlobalAccel.setForeignShortcut', `['parlex', '${id}', 'Parlex', '']`, `[${keyCodes.join(', ')}]`], { timeout: 5000 });
}
