// Other programs on the test desktop: target applications and a second clipboard user.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root, waitFor } from './harness.mjs';

const fixtures = join(root, 'tests', 'fixtures');

function started(command, args, env = {}) {
  const proc = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, ...env } });
  let out = '';
  proc.stdout.on('data', (d) => (out += d));
  return {
    proc,
    output: () => out,
    waitFor: (word) => waitFor(() => out.includes(word), { what: `${command} ${word}` }),
    stop: () => proc.exitCode === null && proc.signalCode === null && proc.kill('SIGKILL'),
  };
}

/**
 * A GTK window with one text field; `state()` reads its text, caret and selection. With
 * `accessible: false` the field stays off the accessibility bus, as in toolkits Parlex cannot read
 * that way. `env` adds to its environment (GDK_BACKEND=wayland: a native Wayland client).
 */
export async function gtkField({ kind = 'entry', text = '', select, readonly = false, title = 'gtk field', accessible = true, env = {} } = {}) {
  const file = join(mkdtempSync(join(tmpdir(), 'field-')), 'state');
  const args = [join(fixtures, 'targets', 'gtk_field.py'), '--kind', kind, '--text', text, '--title', title, '--state', file];
  if (select) args.push('--select', String(select[0]), String(select[1]));
  if (readonly) args.push('--readonly');
  const app = started('/usr/bin/python3', args, { ...env, ...(accessible ? {} : { NO_AT_BRIDGE: '1' }) });
  await app.waitFor('ready');
  return {
    ...app,
    state() {
      const content = readFileSync(file, 'utf8');
      const split = content.indexOf('\n\n');
      const header = content.slice(0, split);
      const selection = header.match(/^selection (\d+) (\d+)$/m);
      return {
        text: content.slice(split + 2),
        caret: Number(header.match(/^caret (\d+)$/m)?.[1]),
        selection: selection ? [Number(selection[1]), Number(selection[2])] : null,
      };
    },
  };
}

// The clipboard tool reads and owns X11 selections: on a Wayland desktop it is an Xwayland client.
const x11Client = { GDK_BACKEND: 'x11' };

/** Another program taking the clipboard with a text and an image, now or on `take()`. */
export async function clipboardOwner({ text, png, later = false }) {
  const args = [join(fixtures, 'clipboard_tool.py'), 'own'];
  if (text !== undefined) args.push('--text', text);
  if (png) args.push('--png', png);
  if (later) args.push('--on-signal');
  const owner = started('/usr/bin/python3', args, x11Client);
  await owner.waitFor('ready');
  return { ...owner, take: () => owner.proc.kill('SIGUSR1') };
}

export function clipboardRead(target) {
  const hex = execFileSync('/usr/bin/python3', [join(fixtures, 'clipboard_tool.py'), 'read', target], {
    encoding: 'utf8', env: { ...process.env, ...x11Client },
  }).trim();
  return hex === 'absent' ? null : Buffer.from(hex, 'hex');
}

export function clipboardTargets() {
  return execFileSync('/usr/bin/python3', [join(fixtures, 'clipboard_tool.py'), 'targets'], {
    encoding: 'utf8', env: { ...process.env, ...x11Client },
  }).trim().split('\n');
}
