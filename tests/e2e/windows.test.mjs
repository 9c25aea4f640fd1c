import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { Parlex, waitFor, sleep } from './harness.mjs';
import { desktop } from './driver.mjs';

// The session's screen is 2880 x 1680 with no panel: the work area is the whole screen.
const bottomCentre = (w, h) => {
  const screen = desktop.screenSize();
  return { x: Math.round((screen.width - w) / 2), y: screen.height - h - 18 };
};

let app;
before(async () => {
  app = await Parlex.start();
});
after(async () => {
  // The pages' console, to tell what moved the windows when a test here fails.
  const consoleLines = app?.log.split('\n').filter((line) => /^\[(info|warning|error)\]/.test(line)) ?? [];
  if (consoleLines.length > 0) console.log(consoleLines.join('\n'));
  await app?.stop();
});

async function onlyVisible(width, height) {
  let seen = [];
  return waitFor(() => {
    const shown = desktop.parlexWindows().map((id) => ({ id, ...desktop.geometry(id) }));
    seen = shown.map((w) => `${w.width}x${w.height}+${w.x}+${w.y}`);
    return shown.length === 1 && shown[0].width === width && shown[0].height === height ? shown[0] : null;
  }, { what: `one visible ${width}x${height} window` }).catch((error) => {
    throw new Error(`${error.message}; visible: ${seen.join(' ') || 'none'}`);
  });
}

test('at start the host shows nothing; the restored front end shows onboarding 920 x 680, centred, focused', async () => {
  const first = await onlyVisible(920, 680);
  const screen = desktop.screenSize();
  assert.deepEqual({ x: first.x, y: first.y }, { x: (screen.width - 920) / 2, y: (screen.height - 680) / 2 });
  await waitFor(() => desktop.activeWindow() === Number(first.id), { what: 'onboarding focused' });
  // Let the page finish fitting the window to its surface before the commands below move it.
  await sleep(1000);
  assert.equal(await app.main.evaluate(() => document.visibilityState), 'visible');
});

test('presence bar: main hidden, 168 x 18 at the bottom, collapse event to the main page', async () => {
  const collapses = await app.recordEvents(app.main, 'duvodada-collapse');
  assert.deepEqual(await app.call('present_presence_bar'), { ok: null });
  const bar = await onlyVisible(168, 18);
  assert.deepEqual({ x: bar.x, y: bar.y }, bottomCentre(168, 18));
  assert.ok(desktop.hasState(bar.id, '_NET_WM_STATE_ABOVE'));
  assert.equal(desktop.workspaceOf(bar.id), 0xffffffff);
  assert.deepEqual(await collapses(), [null]);
});

test('the hidden main page keeps its timers on time', async () => {
  await onlyVisible(168, 18);
  const late = await app.main.evaluate(async () => {
    const delays = [];
    for (let i = 0; i < 5; i++) {
      const start = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 120));
      delays.push(performance.now() - start - 120);
    }
    return Math.max(...delays);
  });
  assert.ok(late < 200, `a 120 ms timer fired ${Math.round(late)} ms late`);
});

test('dictation HUD: 440 x 64 at the bottom, on top, all workspaces, not focused; the bar page gets the state', async () => {
  const states = await app.recordEvents(app.bar, 'dictation-state');
  const before = desktop.activeWindow();
  assert.deepEqual(await app.call('present_dictation_hud'), { ok: null });
  const hud = await onlyVisible(440, 64);
  assert.deepEqual({ x: hud.x, y: hud.y }, bottomCentre(440, 64));
  assert.ok(desktop.hasState(hud.id, '_NET_WM_STATE_ABOVE'));
  assert.equal(desktop.workspaceOf(hud.id), 0xffffffff);
  assert.equal(desktop.activeWindow(), before);
  assert.deepEqual(await states(), [{ active: true, level: 0, stage: null, error: null }]);
  await app.call('emit_dictation_state', { state: { active: true, level: 0.5, stage: 'polishing' } });
  await waitFor(async () => (await states()).length === 2, { what: 'second state' });
  assert.deepEqual((await states())[1], { active: true, level: 0.5, stage: 'polishing', error: null });
});

test('parked main window: 1 x 1, click-through, on top, at the bar placement, its page keeps running', async () => {
  assert.deepEqual(await app.call('park_main_for_dictation'), { ok: null });
  const parked = await waitFor(() => {
    const ids = desktop.parlexWindows().map((id) => ({ id, ...desktop.geometry(id) }));
    return ids.find((w) => w.width === 1 && w.height === 1);
  }, { what: 'parked main window' });
  assert.deepEqual({ x: parked.x, y: parked.y }, bottomCentre(1, 1));
  assert.ok(desktop.hasState(parked.id, '_NET_WM_STATE_ABOVE'));
  const ticks = await app.main.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const timer = setInterval(() => { if (++n === 5) { clearInterval(timer); resolve(n); } }, 20);
  }));
  assert.equal(ticks, 5);
  assert.deepEqual(await app.call('collapse_dictation_hud'), { ok: null });
  await onlyVisible(168, 18);
});

test('command HUD: 440 x 64 main window at the bottom, focused', async () => {
  assert.deepEqual(await app.call('present_command_hud'), { ok: null });
  const pill = await onlyVisible(440, 64);
  assert.deepEqual({ x: pill.x, y: pill.y }, bottomCentre(440, 64));
  await waitFor(() => desktop.activeWindow() === Number(pill.id), { what: 'command HUD focused' });
});

test('prepare_main_window: a surface of its shape centred; without focus it leaves the focus where it was', async () => {
  const term = execFileSync('bash', ['-c', 'xterm -geometry 40x10+0+0 -title focus-holder >/dev/null 2>&1 & echo $!'], { encoding: 'utf8' }).trim();
  try {
    const holder = await waitFor(() => desktop.windowNamed('focus-holder'), { what: 'xterm' });
    desktop.activate(holder);
    assert.deepEqual(await app.call('prepare_main_window', { focus: false, surface: 'palette' }), { ok: null });
    const main = await onlyVisible(760, 560);
    const screen = desktop.screenSize();
    assert.deepEqual({ x: main.x, y: main.y }, { x: Math.round((screen.width - 760) / 2), y: Math.round((screen.height - 560) / 2) });
    await sleep(300);
    assert.equal(desktop.activeWindow(), Number(holder));
    assert.deepEqual(await app.call('prepare_main_window', { focus: true }), { ok: null });
    const focused = await onlyVisible(980, 720);
    await waitFor(() => desktop.activeWindow() === Number(focused.id), { what: 'main focused' });
  } finally {
    execFileSync('kill', [term]);
  }
});

test('a close request on the main window collapses to the presence bar and Parlex keeps running', async () => {
  await app.call('prepare_main_window', { focus: true });
  const main = await onlyVisible(980, 720);
  const collapses = await app.recordEvents(app.main, 'duvodada-collapse');
  desktop.closeWindow(main.id);
  await onlyVisible(168, 18);
  assert.deepEqual(await collapses(), [null]);
  assert.equal(app.proc.exitCode, null);
});

test('commands in any order, unknown surfaces and a bar moved off-screen still end in a consistent shape', async () => {
  const commands = ['present_presence_bar', 'present_dictation_hud', 'collapse_dictation_hud', 'park_main_for_dictation',
    'present_command_hud', 'open_main_dashboard'];
  for (let i = 0; i < 40; i++) {
    const answer = await app.call(commands[(i * 7) % commands.length]);
    assert.deepEqual(answer, { ok: null });
  }
  for (const surface of ['', 'no such surface', 'dictation']) {
    assert.deepEqual(await app.call('prepare_main_window', { focus: false, surface }), { ok: null });
  }
  assert.deepEqual(await app.call('present_presence_bar'), { ok: null });
  desktop.moveWindow((await onlyVisible(168, 18)).id, -5000, -5000);
  assert.deepEqual(await app.call('present_presence_bar'), { ok: null });
  const bar = await onlyVisible(168, 18);
  assert.deepEqual({ x: bar.x, y: bar.y }, bottomCentre(168, 18));
  assert.equal(app.proc.exitCode, null);
});
