// The Sway test desktop (scripts/test-session --wayland sway): its layout tree and key bindings over
// Sway's IPC, keys from a virtual keyboard of its own, and the Wayland clipboard. The only module
// that runs Sway's tools; the native Wayland applications and the accessibility bus are the same as
// on GNOME's session (gnome.mjs).
import { execFileSync, spawn } from 'node:child_process';

/** True inside the Sway test desktop. */
export const onSway = () => Boolean(process.env.SWAYSOCK && process.env.WAYLAND_DISPLAY);

const swaymsg = (...args) => execFileSync('swaymsg', args, { encoding: 'utf8', timeout: 5000 });

/** The focused view of Sway's layout tree: { conId, pid, name, appId }, or null. */
export function focusedView() {
  const find = (node) => {
    if (node.focused && node.pid) return { conId: node.id, pid: node.pid, name: node.name, appId: node.app_id ?? null };
    for (const child of [...(node.nodes ?? []), ...(node.floating_nodes ?? [])]) {
      const found = find(child);
      if (found) return found;
    }
    return null;
  };
  return find(JSON.parse(swaymsg('-t', 'get_tree')));
}

/**
 * Records the windows Sway focuses from now on; `stop()` ends the recording and resolves with their
 * container ids, in order.
 */
export async function watchFocus() {
  // One event a line, each written out at once (swaymsg's output to a pipe is buffered otherwise).
  const proc = spawn('stdbuf', ['-oL', 'swaymsg', '-r', '-t', 'subscribe', '-m', '["window"]'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let out = '';
  proc.stdout.on('data', (d) => (out += d));
  // swaymsg prints events only, not Sway's answer to the subscription: give it a moment to subscribe.
  await new Promise((resolve) => setTimeout(resolve, 300));
  return {
    async stop() {
      await new Promise((resolve) => setTimeout(resolve, 200));
      proc.kill();
      return out
        .split('\n')
        .filter((line) => line.startsWith('{') && line.includes('"change"'))
        .map((line) => JSON.parse(line))
        .filter((event) => event.change === 'focus')
        .map((event) => event.container.id);
    },
  };
}

/** Applies a line of Sway's configuration file (a `bindsym` line) to the running Sway. */
export const applyConfigLine = (line) => void swaymsg(line);

/** Takes back a `bindsym` line applied with `applyConfigLine`. */
export const removeBindingLine = (line) => void swaymsg(line.replace(/^bindsym/, 'unbindsym').replace(/ exec .*$/, ''));

/**
 * Holds `key` with `modifiers` (wtype's names: ctrl, shift, alt, logo) down for `holdMs`, then lets
 * go, on one virtual keyboard; resolves when all is released.
 */
export function holdKey(key, modifiers, holdMs) {
  const args = [
    ...modifiers.flatMap((modifier) => ['-M', modifier]), '-P', key, '-s', String(holdMs), '-p', key,
    ...modifiers.flatMap((modifier) => ['-m', modifier]),
  ];
  const proc = spawn('wtype', args, { stdio: 'ignore' });
  return new Promise((resolve, reject) => {
    proc.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`wtype ended with ${code}`))));
    proc.on('error', reject);
  });
}
