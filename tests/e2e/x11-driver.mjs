// The X11 test desktop as the end-to-end tests drive it: keys and the pointer through XTest, the
// windows as the X server and the window manager record them, monitors and keyboard layouts. The
// only module of the suite that runs xdotool, xprop, xwininfo and friends: a Wayland desktop gets a
// driver of its own with the same functions.
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const fixtures = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures');

const run = (command, ...args) => execFileSync(command, args, { encoding: 'utf8' }).trim();
const xdotool = (...args) => run('xdotool', ...args);
const quietly = (what, fallback) => {
  try {
    return what();
  } catch {
    return fallback;
  }
};

/** Parlex's windows, as ids (decimal strings): the ones on the screen, or all of them. */
export function parlexWindows({ visible = true } = {}) {
  return quietly(() => xdotool('search', ...(visible ? ['--onlyvisible'] : []), '--classname', 'parlex').split('\n').filter(Boolean), []);
}

/** A window's place and size on the screen, and whether it is mapped. */
export function geometry(id) {
  const out = run('xwininfo', '-id', String(id));
  const num = (label) => Number(out.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: num('Absolute upper-left X'),
    y: num('Absolute upper-left Y'),
    width: num('Width'),
    height: num('Height'),
    viewable: /Map State: IsViewable/.test(out),
  };
}

/** The sizes of Parlex's windows on the screen ("WxH"), sorted; a window that goes away meanwhile is left out. */
export function visibleSizes() {
  const sizes = [];
  for (const id of parlexWindows()) {
    const g = quietly(() => geometry(id), null);
    if (g?.viewable) sizes.push(`${g.width}x${g.height}`);
  }
  return sizes.sort();
}

/** Parlex's windows on the screen with their geometry. */
export const visibleWindows = () => parlexWindows().map((id) => ({ id, ...geometry(id) }));

/** The window the window manager records as active, as a number (0 for none). */
export function activeWindow() {
  const m = run('xprop', '-root', '_NET_ACTIVE_WINDOW').match(/window id # (0x[0-9a-f]+)/);
  return m ? Number.parseInt(m[1], 16) : 0;
}

/** The window that holds the keyboard focus, as a number. */
export const focusedWindow = () => Number(xdotool('getwindowfocus', '-f'));

/** Whether the window manager keeps the window in `state` (_NET_WM_STATE_ABOVE, …). */
export const hasState = (id, state) => run('xprop', '-id', String(id), '_NET_WM_STATE').includes(state);

/** The workspace the window is on (0xFFFFFFFF: all), null when none is recorded. */
export function workspaceOf(id) {
  const m = run('xprop', '-id', String(id), '_NET_WM_DESKTOP').match(/= (\d+)/);
  return m ? Number(m[1]) : null;
}

/** The window's class (the second part of WM_CLASS). */
export const windowClass = (id) => run('xprop', '-id', String(id), 'WM_CLASS').match(/= "([^"]*)", "([^"]*)"/)[2];

/** What the window manager records of a window, on one line, for failure messages. */
export const windowRecord = (id) => run('xprop', '-id', String(id), 'WM_STATE', '_NET_WM_STATE', '_NET_WM_DESKTOP').replace(/\s+/g, ' ');

/** The first window whose title matches the regular expression, as a number; throws when none does. */
export const windowNamed = (title) => Number(xdotool('search', '--name', title).split('\n')[0]);

/** Makes the window active, as a click on it would, and waits until it is. */
export const activate = (id) => void xdotool('windowactivate', '--sync', String(id));

export const moveWindow = (id, x, y) => void xdotool('windowmove', String(id), String(x), String(y));

/** Asks the window manager to close the window, as its title bar's close button does. */
export const closeWindow = (id) => void run('wmctrl', '-i', '-c', String(id));

/** Presses and releases keys (xdotool key names: "ctrl+shift+space", "Escape"); `clearModifiers` lets go of held modifiers first. */
export const pressKeys = (keys, { clearModifiers = false } = {}) =>
  void xdotool('key', ...(clearModifiers ? ['--clearmodifiers'] : []), ...[keys].flat());
// Held and let go with no delay between the keys, as a person presses a chord.
export const keyDown = (...keys) => void xdotool('keydown', '--delay', '0', ...keys);
export const keyUp = (...keys) => void xdotool('keyup', '--delay', '0', ...keys);
export const typeText = (text, delayMs = 12) => void xdotool('type', '--delay', String(delayMs), text);

export const pointerMove = (x, y) => void xdotool('mousemove', String(Math.round(x)), String(Math.round(y)));
export const pointerDown = () => void xdotool('mousedown', '1');
export const pointerUp = () => void xdotool('mouseup', '1');
export const clickAt = (x, y) => void xdotool('mousemove', String(Math.round(x)), String(Math.round(y)), 'click', '1');

/** The keys the X server holds down now, by name, or "none". */
export const keysHeldDown = () => run('python3', join(fixtures, 'pressed_keys.py'));

export const setKeyboardLayout = (name) => void run('setxkbmap', name);

/** The screen's size in pixels. */
export function screenSize() {
  const m = run('xdpyinfo').match(/dimensions:\s+(\d+)x(\d+)/);
  return { width: Number(m[1]), height: Number(m[2]) };
}

/** Splits the screen into a monitor of its own ("WIDTH/mmxHEIGHT/mm+X+Y"), until `removeMonitor`. */
export const addMonitor = (name, geometrySpec) => void run('xrandr', '--setmonitor', name, geometrySpec, 'none');
export const removeMonitor = (name) => void run('xrandr', '--delmonitor', name);

/** Has the window reserve `pixels` at the bottom of the screen, as a panel does. */
export function reserveBottom(id, pixels, screenWidth) {
  run('xprop', '-id', String(id), '-f', '_NET_WM_STRUT_PARTIAL', '32c', '-set', '_NET_WM_STRUT_PARTIAL',
    `0,0,0,${pixels},0,0,0,0,0,0,0,${screenWidth - 1}`);
}

/** The work area the window manager announces: [x, y, width, height]. */
export const workArea = () => run('xprop', '-root', '_NET_WORKAREA').match(/= (.*)$/)[1].split(',').slice(0, 4).map(Number);

/** The window manager's log, when the test desktop keeps one. */
export const managerLogFile = () => (process.env.PARLEX_SESSION_DIR ? join(process.env.PARLEX_SESSION_DIR, 'openbox.log') : null);

/** The desktop's focus state in words, for failure messages. */
export function focusState() {
  const hex = (id) => `0x${Number(id).toString(16)}`;
  const focus = quietly(() => hex(focusedWindow()), '?');
  const active = quietly(() => hex(activeWindow()), '?');
  const desktops = quietly(() => run('xprop', '-root', '_NET_CURRENT_DESKTOP', '_NET_SHOWING_DESKTOP').replace(/\s+/g, ' '), '');
  return `X focus ${focus}, active window ${active}; ${desktops}; keys held down: ${quietly(keysHeldDown, '?')}`;
}
