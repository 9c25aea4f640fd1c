// Window shapes under other desktop layouts: display scaling, a bottom panel, two monitors; and the
// main page's rules for focus loss, Escape and the interface language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { Parlex, waitFor, sleep } from './harness.mjs';
import { desktop } from './driver.mjs';
import { trayItem } from './tray-item.mjs';

const run = (cmd, ...args) => execFileSync(cmd, args, { encoding: 'utf8' });
const visible = () => desktop.parlexWindows().map((id) => ({ id, ...desktop.geometry(id) }));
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
  const id = await waitFor(() => desktop.windowNamed(title), { what: title });
  return { id, activate: () => desktop.activate(id), stop: () => proc.kill() };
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
  desktop.reserveBottom(panel.id, 60, 2880);
  const app = await Parlex.start();
  try {
    await app.firstShown();
    await waitFor(() => desktop.workArea().join() === '0,0,2880,1620', { what: 'work area' });
    await app.call('present_dictation_hud');
    const hud = await waitFor(() => visible().find((w) => w.width === 440 && w.height === 64), { what: 'HUD' });
    assert.deepEqual({ x: hud.x, y: hud.y }, { x: 1220, y: 1620 - 64 - 18 });
  } finally {
    await app.stop();
    panel.stop();
  }
});

test('two monitors: the native placements use the monitor the window is on', async () => {
  desktop.addMonitor('left', '1440/380x1680/444+0+0');
  desktop.addMonitor('right', '1440/380x1680/444+1440+0');
  const app = await Parlex.start();
  try {
    await app.firstShown();
    await app.call('present_presence_bar');
    desktop.moveWindow(desktop.parlexWindows()[0], 2000, 100);
    await sleep(300);
    await app.call('present_dictation_hud');
    const hud = await waitFor(() => visible().find((w) => w.width === 440 && w.height === 64 && w.x > 1440), { what: 'HUD on the right monitor' });
    assert.deepEqual({ x: hud.x, y: hud.y }, { x: 1440 + (1440 - 440) / 2, y: 1680 - 64 - 18 });
  } finally {
    await app.stop();
    desktop.removeMonitor('left');
    desktop.removeMonitor('right');
  }
});

test('focus loss: ignored within 900 ms of a show, later the dashboard collapses; Escape hides it', async () => {
  const other = await otherWindow('focus-thief');
  const app = await startOnboarded();
  try {
    const dashboard = await onlyVisible(980, 720);
    await waitFor(() => desktop.activeWindow() === Number(dashboard.id), { what: 'dashboard focused' });
    other.activate();
    await sleep(300);
    assert.equal(sizes(), '980x720', 'still out after an early focus loss');

    desktop.activate(dashboard.id);
    await sleep(1000);
    other.activate();
    await onlyVisible(168, 18);

    await app.call('open_main_dashboard');
    const again = await onlyVisible(980, 720);
    await waitFor(() => desktop.activeWindow() === Number(again.id), { what: 'dashboard focused again' });
    // Pressed on the focused window as a user would. Aimed at a window, the release could go out
    // after the dashboard hid, to the window alone, and leave the key down.
    desktop.pressKeys('Escape');
    await onlyVisible(168, 18);
  } finally {
    other.stop();
    await app.stop();
  }
});

test('switching the interface language to French relabels the tray menu and tooltip', async () => {
  const app = await startOnboarded();
  try {
    const tray = await trayItem(app);
    const labels = () => tray.labels();
    await waitFor(() => labels().join() === 'Show Parlex,Quit Parlex', { what: 'English labels' });
    await app.setStoredSettings({ uiLanguage: 'fr' });
    await waitFor(() => labels().join() === 'Afficher Parlex,Quitter Parlex', { what: 'French labels' });
  } finally {
    await app.stop();
  }
});
