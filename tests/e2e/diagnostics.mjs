// What a failing end-to-end test says about the desktop: the keyboard focus, every Parlex window
// with what the window manager records of it, the window manager's last decisions and, given the
// app, the main page's last window events and Parlex's last output.
import { readFileSync } from 'node:fs';
import { desktop } from './driver.mjs';

const hex = (id) => `0x${Number(id).toString(16)}`;
const lastLines = (text, count, keep = () => true) => text.trimEnd().split('\n').filter(keep).slice(-count).join('\n');
const quietly = (what, fallback) => {
  try {
    return what();
  } catch {
    return fallback;
  }
};

function parlexWindowStates() {
  return desktop.parlexWindows({ visible: false }).map((id) =>
    quietly(() => {
      const { x, y, width, height, viewable } = desktop.geometry(id);
      return `${hex(id)} ${width}x${height}+${x}+${y} ${viewable ? 'viewable' : 'not viewable'}; ${desktop.windowRecord(id)}`;
    }, `${hex(id)} gone`),
  );
}

async function describeApp(app) {
  const output = lastLines(app.log, 8, (line) => line.trim() !== '' && !line.startsWith('  *  '));
  return [`the main page's window events and keys (now ${Date.now() % 100000}):`, ...(await app.windowTrail()), 'Parlex, last lines:', output];
}

/** The desktop as it is now, for a failure message; with the app's own trail when given. */
export async function describeDesktop(app) {
  const noise = /ignoring enters|Error focusing\?/;
  const managerLog = quietly(() => lastLines(readFileSync(desktop.managerLogFile(), 'utf8'), 30, (line) => !noise.test(line)), '(none)');
  return [
    desktop.focusState(),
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
export function keepWindowTrail() {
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
