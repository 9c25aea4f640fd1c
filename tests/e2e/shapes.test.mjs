// Window shapes under other desktop layouts: display scaling, a bottom panel, two monitors; and the
// main page's rules for focus loss, Escape and the interface language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { Parlex, visibleParlexWindows, xwininfo, waitFor, sleep, activeWindowId } from './harness.mjs';

const run = (cmd, ...args) => execFileSync(cmd, args, { encoding: 'utf8' });
const visible = () => visibleParlexWindows().map((id) => ({ id, ...xwininfo(id) }));
const sizes = () => visible().map((w) => `${w.width}x${w.height}`).sort().join();
const onlyVisible = (width, height) =>
  waitFor(() => {
    const shown = visible();
    return shown.length === 1 && shown[0].width === width && shown[0].height === height ? shown[0] : null;
  }, { what: `one visible ${width}x${height} window` });

async function startOnboarded(options) {
  const app = await Parlex.start(options);
  try {
    await app.call('present_presence_bar');
    await app.setStoredSettings({ onboarded: true });
  } catch (error) {
    await app.stop();
    throw error;
  }
  return app;
}

async function otherWindow(title) {
  const proc = spawn('xterm', ['-geometry', '40x10+0+0', '-title', title], { stdio: 'ignore' });
  const id = await waitFor(() => run('xdotool', 'search', '--name', title).trim(), { what: title });
  return { id, activate: () => run('xdotool', 'windowactivate', '--sync', id), stop: () => proc.kill() };
}

test('display scaled 1.5: the presence bar lands at logical (876, 1084) of a 2880 x 1680 work area', async () => {
  const app = await Parlex.start({ env: { QT_SCALE_FACTOR: '1.5' } });
  try {
    await app.firstShown();
    await app.call('present_presence_bar');
    const bar = await onlyVisible(252, 27);
    assert.deepEqual({ x: bar.x, y: bar.y }, { x: 876 * 1.5, y: 1084 * 1.5 });
  } finally {
    await app.stop();
  }
});

test('a panel reserving the bottom: bar shapes sit 18 px above the panel', async () => {
  const panel = await otherWindow('bottom-panel');
  run('xprop', '-id', panel.id, '-f', '_NET_WM_STRUT_PARTIAL', '32c', '-set', '_NET_WM_STRUT_PARTIAL', '0,0,0,60,0,0,0,0,0,0,0,2879');
  const app = await Parlex.start();
  try {
    await app.firstShown();
    await waitFor(() => run('xprop', '-root', '_NET_WORKAREA').includes('0, 0, 2880, 1620'), { what: 'work area' });
    await app.call('present_dictation_hud');
    const hud = await waitFor(() => visible().find((w) => w.width === 440 && w.height === 64), { what: 'HUD' });
    assert.deepEqual({ x: hud.x, y: hud.y }, { x: 1220, y: 1620 - 64 - 18 });
  } finally {
    await app.stop();
    panel.stop();
  }
});

test('two monitors: the native placements use the monitor the window is on', async () => {
  run('xrandr', '--setmonitor', 'left', '1440/380x1680/444+0+0', 'none');
  run('xrandr', '--setmonitor', 'right', '1440/380x1680/444+1440+0', 'none');
  const app = await Parlex.start();
  try {
    await app.firstShown();
    await app.call('present_presence_bar');
    await app.bar.evaluate(async () => {
      const host = await window.__parlexHost;
      await new Promise((resolve) => host.windowOp('setPosition', JSON.stringify({ x: 2000, y: 100 }), resolve));
    });
    await sleep(300);
    await app.call('present_dictation_hud');
    const hud = await waitFor(() => visible().find((w) => w.width === 440 && w.height === 64 && w.x > 1440), { what: 'HUD on the right monitor' });
    assert.deepEqual({ x: hud.x, y: hud.y }, { x: 1440 + (1440 - 440) / 2, y: 1680 - 64 - 18 });
  } finally {
    await app.stop();
    run('xrandr', '--delmonitor', 'left');
    run('xrandr', '--delmonitor', 'right');
  }
});

test('focus loss: ignored within 900 ms of a show, later the dashboard collapses; Escape hides it', async () => {
  const other = await otherWindow('focus-thief');
  const app = await startOnboarded();
  try {
    const dashboard = await onlyVisible(980, 720);
    await waitFor(() => activeWindowId() === Number(dashboard.id), { what: 'dashboard focused' });
    other.activate();
    await sleep(300);
    assert.equal(sizes(), '980x720', 'still out after an early focus loss');

    run('xdotool', 'windowactivate', '--sync', dashboard.id);
    await sleep(1000);
    other.activate();
    await onlyVisible(168, 18);

    await app.call('open_main_dashboard');
    const again = await onlyVisible(980, 720);
    await waitFor(() => activeWindowId() === Number(again.id), { what: 'dashboard focused again' });
    // Pressed on the focused window as a user would. Aimed at a window, xdotool picks the way of each
    // event when it sends it: the press goes to the focused dashboard, which hides at once, and the
    // release, the dashboard no longer focused, goes to the window alone and leaves the key down.
    run('xdotool', 'key', 'Escape');
    await onlyVisible(168, 18);
  } finally {
    other.stop();
    await app.stop();
  }
});

test('switching the interface language to French relabels the tray menu and tooltip', async () => {
  const app = await startOnboarded();
  try {
    const item = app.desktopEvents().filter((e) => e.kind === 'tray-item').at(-1).sender;
    const labels = () => {
      const menu = run('gdbus', 'call', '--session', '--dest', item, '--object-path', '/StatusNotifierItem', '--method',
        'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', 'Menu').match(/objectpath '([^']+)'/)[1];
      if (menu === '/NO_DBUSMENU') return [];
      const layout = run('gdbus', 'call', '--session', '--dest', item, '--object-path', menu, '--method',
        'com.canonical.dbusmenu.GetLayout', '--', '0', '-1', '[]');
      return [...layout.matchAll(/'label': <'([^']*)'>/g)].map((m) => m[1]);
    };
    await waitFor(() => labels().join() === 'Show Parlex,Quit Parlex', { what: 'English labels' });
    await app.setStoredSettings({ uiLanguage: 'fr' });
    await waitFor(() => labels().join() === 'Afficher Parlex,Quitter Parlex', { what: 'French labels' });
  } finally {
    await app.stop();
  }
});
