// The dashboard as a user meets it: opening it from the presence bar and the tray, its pages, the
// keys and buttons that put it away (and where the focus goes then), the interface language, the
// dictionary reaching the next dictation, the microphone test and the recent dictations.
import { test, before, after, beforeEach, describe } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone, pageText, currentNav, clickNav, stored,
} from './harness.mjs';
import { desktop } from './driver.mjs';
import { trayItem } from './tray-item.mjs';
import { gtkField, clipboardRead } from './desktop.mjs';
import { speechLikeWav } from './audio.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));

const collapsed = () => waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'the presence bar alone' });
const mainWindow = () => waitFor(() => desktop.parlexWindows().find((id) => desktop.geometry(id).width > 200), { what: 'main window' });

const clickButton = (app, name) =>
  app.main.evaluate((name) => {
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === name || b.getAttribute('aria-label') === name);
    if (!button) throw new Error(`no button ${name}`);
    button.click();
  }, name);

/** A real pointer click on an element of the main page, through the X server. */
async function pointerClick(app, selector) {
  const spot = await app.main.$eval(selector, (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  const frame = desktop.geometry(await mainWindow());
  desktop.clickAt(frame.x + spot.x, frame.y + spot.y);
}

async function startOnboarded(options = {}) {
  const app = await Parlex.start(options);
  await app.setStoredSettings({ onboarded: true });
  await waitFor(() => currentNav(app), { what: 'the dashboard', timeout: 15000 });
  return app;
}

/** Opens the dashboard from the presence bar's host command and waits until it has the focus and its grace is over. */
async function openDashboard(app) {
  await app.call('open_main_dashboard');
  const main = Number(await mainWindow());
  await waitFor(() => desktop.activeWindow() === main, { what: 'dashboard focused' });
  await waitFor(() => currentNav(app), { what: 'dashboard drawn' });
  await sleep(1000);
}

describe('with a user application, the fake backend and a voice at the microphone', () => {
  let backend;
  let app;
  let field;
  let fieldWindow;

  const calls = (path) => backend.requests().filter((r) => r.path === path);

  async function userWorksInField() {
    desktop.activate(fieldWindow);
    await waitFor(() => desktop.activeWindow() === fieldWindow, { what: 'the field active' });
  }

  /** The active window once the window manager has settled, as a user would see it. */
  async function activeAfterSettling() {
    await sleep(400);
    return desktop.activeWindow();
  }

  async function typedReachesField(word) {
    desktop.typeText(word, 20);
    await waitFor(() => field.state().text.includes(word), { what: `"${word}" typed into the field` });
  }

  /** One dictation into the user's field: the backend answers `text`; resolves once it is typed. */
  async function dictate(text) {
    backend.script([{ path: 'ai:transcribe', result: { text: text.toLowerCase() } }, { path: 'ai:complete', result: { text } }]);
    await userWorksInField();
    desktop.keyDown('ctrl+shift+space');
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'dictation HUD' });
    await sleep(1200);
    desktop.keyUp('space', 'shift', 'ctrl');
    await waitFor(() => field.state().text.endsWith(text), { what: `"${text}" typed`, timeout: 15000 });
    await collapsed();
  }

  before(async () => {
    backend = await startFakeBackend({ port: testBackendPort });
    app = await startOnboarded({ executable: testBackendBinary, env: microphone(speechLikeWav()) });
    field = await gtkField({ title: 'user field' });
    fieldWindow = desktop.windowNamed('^user field$');
  });
  after(async () => {
    field?.stop();
    await app?.stop();
    await backend?.close();
  });
  beforeEach(() => backend.reset());

  test('a start opens Home; each navigation entry shows its page', async () => {
    assert.equal(await currentNav(app), 'Home');
    const pages = [
      ['Permissions', 'Test your microphone'],
      ['Providers', 'Polish dictation with AI'],
      ['Shortcuts', 'Open the command palette from anywhere.'],
      ['Commands', 'Fix grammar'],
      ['Dictionary', 'No words yet. Add vocabulary Parlex should recognize.'],
      ['Privacy', 'Keep dictation history'],
      ['About', 'Current version: 0.1.1'],
      ['Home', 'Welcome to Parlex'],
    ];
    for (const [label, text] of pages) {
      await clickNav(app, label);
      await waitFor(async () => (await pageText(app)).includes(text), { what: `${label} page` });
      assert.equal(await currentNav(app), label);
    }
  });

  test('the hide button and Escape put the dashboard away and the user types on in their application', async () => {
    await userWorksInField();
    await openDashboard(app);
    await pointerClick(app, 'button[aria-label="Hide to tray"]');
    await collapsed();
    assert.equal(await activeAfterSettling(), fieldWindow);
    await typedReachesField('hid');

    await openDashboard(app);
    await app.main.focus('[role="combobox"][aria-label="Interface language"]');
    desktop.pressKeys(['Down']);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[role="listbox"]') !== null), { what: 'language list open' });
    desktop.pressKeys(['Escape']);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[role="listbox"]') === null), { what: 'language list closed' });
    await sleep(400);
    assert.deepEqual(desktop.visibleSizes(), ['980x720'], 'Escape in the open list leaves the dashboard out');
    assert.equal((await stored(app)).uiLanguage, 'en');

    desktop.pressKeys(['Escape']);
    await collapsed();
    assert.equal(await activeAfterSettling(), fieldWindow);
    await typedReachesField('esc');
  });

  test('the header moves the window with the pointer; its controls do not', async () => {
    await openDashboard(app);
    const id = await mainWindow();
    const drag = async (from) => {
      const start = desktop.geometry(id);
      desktop.pointerMove(start.x + from.x, start.y + from.y);
      desktop.pointerDown();
      for (let step = 1; step <= 6; step += 1) {
        await sleep(40);
        desktop.pointerMove(start.x + from.x + step * 20, start.y + from.y + step * 10);
      }
      await sleep(100);
      desktop.pointerUp();
      await sleep(200);
      const end = desktop.geometry(id);
      return { x: end.x - start.x, y: end.y - start.y };
    };
    assert.deepEqual(await drag({ x: 400, y: 55 }), { x: 120, y: 60 });
    const select = await app.main.$eval('[role="combobox"]', (el) => {
      const r = el.getBoundingClientRect();
      return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };
    });
    assert.deepEqual(await drag(select), { x: 0, y: 0 });
  });

  test('the presence bar and the tray bring the dashboard back, on the page last chosen in this run', async () => {
    await app.call('present_presence_bar');
    await collapsed();
    const bar = desktop.geometry(desktop.parlexWindows()[0]);
    desktop.clickAt(bar.x + bar.width / 2, bar.y + bar.height / 2);
    await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'dashboard from the presence bar' });
    await waitFor(async () => (await currentNav(app)) === 'Home', { what: 'Home' });

    await clickNav(app, 'Dictionary');
    await app.call('present_presence_bar');
    await collapsed();
    const tray = await trayItem(app);
    tray.click(tray.menuItems()[0].id);
    await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'dashboard from the tray' });
    assert.equal(await currentNav(app), 'Dictionary');
    await clickNav(app, 'Home');
  });

  test('dictionary: trimmed, a case duplicate refused, removal; the next dictation\'s polish carries the terms', async () => {
    await openDashboard(app);
    await clickNav(app, 'Dictionary');
    const input = 'input[placeholder="e.g. Convex, Velora, Parlex"]';
    for (const word of ['  Velora  ', 'velora', 'Kubernetes', 'Parlex']) {
      await app.main.type(input, word);
      await app.main.keyboard.press('Enter');
      await waitFor(() => app.main.$eval(input, (el) => el.value === ''), { what: 'field emptied' });
    }
    assert.deepEqual((await stored(app)).dictionary, ['Velora', 'Kubernetes', 'Parlex']);
    await clickButton(app, 'Remove Velora');
    assert.deepEqual((await stored(app)).dictionary, ['Kubernetes', 'Parlex']);
    assert.ok((await pageText(app)).includes('Kubernetes'));

    await app.call('present_presence_bar');
    await dictate('About Kubernetes.');
    const [complete] = calls('ai:complete');
    const prompt = complete.args.messages.map((m) => m.content).join('\n');
    assert.match(prompt, /Kubernetes/);
    assert.match(prompt, /Parlex/);
    assert.doesNotMatch(prompt, /Velora/);
  });

  test('the microphone test hears the voice, and gives the microphone back every time', async () => {
    await openDashboard(app);
    await clickNav(app, 'Permissions');
    await app.main.evaluate(() => {
      window.__micStreams = [];
      const open = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = async (constraints) => {
        const stream = await open(constraints);
        window.__micStreams.push(stream);
        return stream;
      };
    });
    const liveTracks = () => app.main.evaluate(() => window.__micStreams.flatMap((s) => s.getTracks()).filter((t) => t.readyState === 'live').length);
    const testButton = () => clickButton(app, 'Test');

    await testButton();
    await waitFor(async () => (await pageText(app)).includes('Listening — say a few words…'), { what: 'listening' });
    await waitFor(async () => (await liveTracks()) === 1, { what: 'microphone open' });
    const level = await waitFor(() => app.main.evaluate(() => Number(document.querySelector('[role="meter"]')?.getAttribute('aria-valuenow')) || 0), { what: 'level moves' });
    assert.ok(level > 0);
    await waitFor(async () => (await pageText(app)).includes('Microphone works — we heard you clearly.'), { what: 'ok', timeout: 10000 });
    assert.equal(await liveTracks(), 0);

    await testButton();
    await waitFor(async () => (await liveTracks()) === 1, { what: 'microphone open again' });
    await clickNav(app, 'Home');
    await waitFor(async () => (await liveTracks()) === 0, { what: 'microphone released on leaving the page', timeout: 1000 });
    assert.equal((await app.main.evaluate(() => window.__micStreams.length)), 2);
  });

  test('recent dictations: newest first, copied on request; switched off, nothing more is kept', async () => {
    await app.main.evaluate(() => localStorage.removeItem('parlex-history-v1'));
    await app.main.reload();
    await waitFor(() => app.main.evaluate(() => Boolean(window.__parlexClient)), { what: 'host client' });
    // The reloaded page brings out the dashboard first, as at a start.
    await mainWindow();
    await app.call('present_presence_bar');
    await collapsed();
    for (const text of ['First note.', 'Second note.', 'Third note.']) await dictate(text);

    await openDashboard(app);
    const entries = () => app.main.evaluate(() =>
      [...document.querySelectorAll('[aria-label="Recent dictations"] li')].map((li) => li.querySelector('p').textContent));
    assert.deepEqual(await entries(), ['Third note.', 'Second note.', 'First note.']);
    assert.match(await app.main.$eval('[aria-label="Recent dictations"] li', (li) => li.textContent), /python3/);

    await app.main.evaluate(() => document.querySelectorAll('[aria-label="Recent dictations"] li button')[1].click());
    await waitFor(() => clipboardRead('UTF8_STRING')?.toString() === 'Second note.', { what: 'copied text on the clipboard' });
    await waitFor(async () => (await pageText(app)).includes('Copied'), { what: 'Copied shown' });

    await clickNav(app, 'Privacy');
    await clickButton(app, 'Keep dictation history');
    const kept = () => app.main.evaluate(() => JSON.parse(localStorage.getItem('parlex-history-v1')));
    assert.deepEqual(await kept(), { enabled: false, entries: [] });
    await app.call('present_presence_bar');
    await dictate('Not kept.');
    assert.deepEqual(await kept(), { enabled: false, entries: [] });
    await openDashboard(app);
    await clickNav(app, 'Home');
    assert.ok((await pageText(app)).includes('Dictation history is off.'));
    await clickNav(app, 'Privacy');
    await clickButton(app, 'Keep dictation history');
    await clickNav(app, 'Home');
  });
});

test('the interface language switches every text at once, tray included, and a restart keeps it and opens Home', async () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex-home-'));
  let app = await startOnboarded({ home });
  try {
    await clickNav(app, 'Privacy');
    await app.main.click('[role="combobox"][aria-label="Interface language"]');
    const options = () => app.main.$$eval('[role="option"]', (all) => all.map((o) => o.textContent));
    assert.deepEqual(await options(), ['English', 'French', 'Spanish']);
    await app.main.evaluate(() => [...document.querySelectorAll('[role="option"]')].find((o) => o.textContent === 'French').click());

    await waitFor(async () => (await currentNav(app)) === 'Confidentialité', { what: 'French navigation' });
    const text = await pageText(app);
    for (const french of ['Accueil', 'Autorisations', 'Conserver l\'historique des dictées', 'Synchronisation cloud']) {
      assert.ok(text.includes(french), `"${french}" shown`);
    }
    assert.equal(await app.main.$eval('[role="combobox"][aria-label="Langue de l\'interface"]', (el) => el.textContent), 'Français');
    await app.main.click('[role="combobox"][aria-label="Langue de l\'interface"]');
    assert.deepEqual(await options(), ['Anglais', 'Français', 'Espagnol']);
    await waitFor(async () => (await trayItem(app)).labels().join() === 'Afficher Parlex,Quitter Parlex', { what: 'French tray labels' });

    await app.stop();
    app = await Parlex.start({ home });
    await waitFor(async () => (await currentNav(app)) === 'Accueil', { what: 'French Home after the restart', timeout: 15000 });
    await waitFor(async () => (await trayItem(app)).labels().join() === 'Afficher Parlex,Quitter Parlex', { what: 'French tray after the restart' });
  } finally {
    await app.stop();
    rmSync(home, { recursive: true, force: true });
  }
});

test('scaled 1.5: every page in every language fits its window with no text cut off', async () => {
  const app = await startOnboarded({ env: { QT_SCALE_FACTOR: '1.5' } });
  try {
    for (const language of ['en', 'fr', 'es']) {
      await app.setStoredSettings({ uiLanguage: language, dictionary: ['Kubernetes'] });
      await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
      for (let index = 0; index < 8; index += 1) {
        await app.main.evaluate((i) => document.querySelectorAll('nav button')[i].click(), index);
        await sleep(300);
        const problems = await app.main.evaluate(() => {
          const found = [];
          const card = document.querySelector('section').getBoundingClientRect();
          if (card.right > window.innerWidth || card.bottom > window.innerHeight) found.push(`card ${card.width}x${card.height} outside the window`);
          for (const element of document.querySelectorAll('section *')) {
            const style = getComputedStyle(element);
            const clips = style.overflowX !== 'visible' || style.textOverflow === 'ellipsis';
            if (clips && element.scrollWidth > element.clientWidth + 1) found.push(`${element.tagName} "${element.textContent.slice(0, 40)}" cut off`);
          }
          return found;
        });
        assert.deepEqual(problems, [], `${language} page ${index}`);
      }
    }
  } finally {
    await app.stop();
  }
});
