// Hold to talk and commands on KDE Plasma's Wayland session, with real keys: KDE's global shortcuts
// service tells Parlex of the dictation key's press and release, and of a command's own keys. The
// keys are pressed on KWin's fake input while a native Wayland field has the focus: the dictation
// lands at the field's caret while KWin makes no other window active, a command's answer replaces
// the field's selection and the field is active again (the command's pill takes the focus, as on
// X11, and Parlex gives it back), and the user's clipboard stays as it was.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { Parlex, clickNav, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone } from './harness.mjs';
import { desktop } from './driver.mjs';
import { speechLikeWav } from './audio.mjs';
import {
  accessibleCaret, accessibleFocus, accessibleSelect, waylandChromiumField, waylandClipboardText, waylandCopy, waylandGtkField,
} from './gnome.mjs';
import { activeWindowPid, holdKeys, onKde, pressKeys, setKdeKeys, watchFocus } from './kde.mjs';

const skip = !onKde() && 'needs scripts/test-session --wayland kde';
const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const shapeIs = (size) => waitFor(() => desktop.visibleSizes().join() === size, { what: `only ${size} visible (have ${desktop.visibleSizes()})`, timeout: 8000 });

let backend;
let app;
before(async () => {
  if (skip) return;
  backend = await startFakeBackend({ port: testBackendPort });
  app = await Parlex.start({
    executable: testBackendBinary,
    // The session's runtime folder holds the compositor's sockets.
    env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR, ...microphone(speechLikeWav()) },
  });
  await app.setStoredSettings({ onboarded: true });
  await shapeIs('980x720');
  await app.main.keyboard.press('Escape');
  await shapeIs('168x18');
});
after(async () => {
  await app?.stop();
  await backend?.close();
});

// A field with the focus on the accessibility bus and KWin's, the clipboard holding the user's text.
async function focusedField(options) {
  waylandCopy('user text');
  const field = await waylandGtkField(options);
  await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
  await waitFor(async () => (await activeWindowPid()) === field.proc.pid, { what: 'the field active' });
  return field;
}

test('holding the dictation keys dictates into the focused Wayland field at its caret; the focus and the clipboard stay', { skip }, async () => {
  backend.script([
    { path: 'ai:transcribe', result: { text: 'hello from kde' } },
    { path: 'ai:complete', result: { text: 'hello from KDE,' } },
  ]);
  const field = await focusedField({ text: 'Before  after' });
  try {
    accessibleCaret(7);
    await waitFor(() => field.state().caret === 7, { what: 'the caret' });
    const focus = await watchFocus();
    const held = holdKeys(['ctrl', 'shift'], 'space', 2500);
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'the HUD listening', timeout: 2000 });
    assert.equal(await activeWindowPid(), field.proc.pid, 'the field keeps the focus while Parlex listens');
    await held;
    await waitFor(() => field.state().text === 'Before hello from KDE, after', { what: 'the dictated text', timeout: 20000 });
    assert.deepEqual(await focus.stop(), [], 'KWin made no other window active meanwhile');
    assert.equal(await activeWindowPid(), field.proc.pid, 'the field is active afterwards');
    assert.equal(accessibleFocus()?.pid, field.proc.pid);
    assert.equal(waylandClipboardText(), 'user text');
    assert.equal(backend.requests().filter((request) => request.path === 'ai:transcribe').length, 1);
  } finally {
    field.stop();
  }
});

// A browser's text area takes no accessible edits: the text goes in as a paste, through fake input
// and the data-control clipboard, characters past Latin-1 included.
test('holding the dictation keys dictates into a Wayland-native Chromium text area at its caret, keeping its text, its focus and the clipboard', { skip }, async () => {
  backend.script([
    { path: 'ai:transcribe', result: { text: 'cafe at noon' } },
    { path: 'ai:complete', result: { text: 'Café at noon ✓' } },
  ]);
  waylandCopy('user text');
  const browser = await waylandChromiumField({ text: 'Lunch:  Then work.', caret: 7 });
  try {
    const held = holdKeys(['ctrl', 'shift'], 'space', 2500);
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'the HUD listening', timeout: 2000 });
    assert.equal((await browser.state()).focused, true, 'the text area keeps the focus while Parlex listens');
    await held;
    await waitFor(async () => (await browser.state()).text !== 'Lunch:  Then work.', { what: 'the dictated text', timeout: 20000 });
    assert.deepEqual(await browser.state(), {
      text: 'Lunch: Café at noon ✓ Then work.', selection: [21, 21], focused: true, focusLosses: [],
    });
    await waitFor(() => waylandClipboardText() === 'user text', { what: 'the clipboard given back' });
  } finally {
    browser.stop();
  }
});

// Escape is Parlex's only while the HUD is up, taken for that moment from KDE's global shortcuts.
test('Escape while Parlex listens abandons the dictation: nothing is typed and the HUD goes', { skip }, async () => {
  const field = await focusedField({ text: 'untouched' });
  try {
    const toggle = spawnSync(testBackendBinary, ['--toggle-dictation'], { env: process.env, encoding: 'utf8' });
    assert.equal(toggle.status, 0, toggle.stderr);
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'the HUD listening', timeout: 5000 });
    const transcriptions = backend.requests().filter((request) => request.path === 'ai:transcribe').length;
    await sleep(500);
    await pressKeys([], 'escape');
    await shapeIs('168x18');
    await sleep(1000);
    assert.equal(field.state().text, 'untouched');
    assert.equal(backend.requests().filter((request) => request.path === 'ai:transcribe').length, transcriptions);
    assert.equal(await activeWindowPid(), field.proc.pid);
  } finally {
    field.stop();
  }
});

test('a command\'s own keys replace the field\'s selection with the answer', { skip }, async () => {
  backend.script({ path: 'ai:complete', result: { text: 'world' } });
  const field = await focusedField({ text: 'Hello wrold, how are you?' });
  try {
    accessibleSelect(6, 11);
    await waitFor(() => field.state().selection?.join() === '6,11', { what: 'the selection' });
    await pressKeys(['ctrl', 'shift'], 'g');
    await waitFor(() => field.state().text === 'Hello world, how are you?', { what: 'the selection replaced', timeout: 10000 });
    const requests = backend.requests().filter((request) => request.path === 'ai:complete');
    assert.equal(requests.at(-1).args.messages[1].content, '<selected_text>\nwrold\n</selected_text>');
    await shapeIs('168x18');
    await waitFor(async () => (await activeWindowPid()) === field.proc.pid, { what: 'the field active again' });
    assert.equal(accessibleFocus()?.pid, field.proc.pid);
    assert.equal(waylandClipboardText(), 'user text');
  } finally {
    field.stop();
  }
});

test('the palette\'s keys open it on the selection; "Fix grammar" replaces it and the field is active again', { skip }, async () => {
  backend.script({ path: 'ai:complete', result: { text: 'are' }, delayMs: 500 });
  const field = await focusedField({ text: 'How is you?' });
  try {
    accessibleSelect(4, 6);
    await waitFor(() => field.state().selection?.join() === '4,6', { what: 'the selection' });
    await pressKeys(['ctrl', 'shift'], 'k');
    await shapeIs('760x560');
    await waitFor(() => app.main.evaluate(() => document.hasFocus() && document.activeElement?.matches('[cmdk-input]')), {
      what: 'the palette search focused',
    });
    desktop.typeText('gram', 30);
    await waitFor(
      () => app.main.evaluate(() => [...document.querySelectorAll('[cmdk-item]')].map((item) => item.querySelector('.font-medium')?.textContent).join() === 'Fix grammar'),
      { what: 'search narrowed to Fix grammar' },
    );
    desktop.pressKeys(['Return'], { clearModifiers: true });
    await waitFor(() => field.state().text === 'How are you?', { what: 'the selection replaced', timeout: 10000 });
    await shapeIs('168x18');
    await waitFor(async () => (await activeWindowPid()) === field.proc.pid, { what: 'the field active again' });
    assert.equal(accessibleFocus()?.pid, field.proc.pid);
    assert.equal(waylandClipboardText(), 'user text');
  } finally {
    field.stop();
  }
});

/** The text of a row of the Shortcuts page. */
const rowText = (action) =>
  app.main.evaluate((action) => document.querySelector(`[data-testid="shortcut-row-${action}"]`)?.textContent ?? '', action);

test("keys given to the dictation in KDE's settings are the ones that work, and the Shortcuts page says so", { skip }, async () => {
  backend.script([
    { path: 'ai:transcribe', result: { text: 'alt shift d' } },
    { path: 'ai:complete', result: { text: 'On Alt+Shift+D.' } },
  ]);
  // Alt+Shift+D, in the toolkit's key code.
  setKdeKeys('CTRL+SHIFT+space', [0x0a000044]);
  try {
    assert.deepEqual(await app.call('open_main_dashboard'), { ok: null });
    await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
    await clickNav(app, 'Shortcuts');
    await waitFor(async () => (await rowText('dictation_toggle')).includes('The desktop runs this shortcut on Alt+Shift+D.'), {
      what: 'the keys given in KDE\'s settings, on the dictation row',
    });
    assert.equal(await app.main.evaluate(() => document.querySelector('[data-testid=shortcut-source]')?.textContent),
      "These shortcuts go through KDE's global shortcuts.");
    await app.main.keyboard.press('Escape');
    await shapeIs('168x18');

    const field = await focusedField({ text: '' });
    try {
      await holdKeys(['alt', 'shift'], 'd', 2500);
      await waitFor(() => field.state().text === 'On Alt+Shift+D.', { what: 'the dictated text', timeout: 20000 });
    } finally {
      field.stop();
    }
  } finally {
    setKdeKeys('CTRL+SHIFT+space', [0x06000020]);
  }
});
