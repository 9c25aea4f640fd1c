// A dictation on GNOME's Wayland session, started and stopped from the command line as the desktop's
// own keyboard shortcut does it: the text lands in a native Wayland field or a browser's text area,
// whose window keeps the focus throughout, and the user's clipboard is untouched.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone } from './harness.mjs';
import { clipboardRead } from './desktop.mjs';
import { speechLikeWav } from './audio.mjs';
import {
  accessibleFocus, answerRemoteDesktopConsent, onGnomeWayland, remoteDesktopEvents, waylandChromiumField, waylandGtk4Field,
  waylandGtkField,
} from './gnome.mjs';

const skip = !onGnomeWayland() && 'needs scripts/test-session --wayland gnome';
const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
// The session's runtime folder holds the compositor's sockets.
const session = { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR };
const toggle = () =>
  spawnSync(testBackendBinary, ['--toggle-dictation'], { env: { ...process.env, ...session }, encoding: 'utf8' }).status;

let backend;
let app;
before(async () => {
  if (skip) return;
  backend = await startFakeBackend({ port: testBackendPort });
  app = await Parlex.start({
    executable: testBackendBinary,
    env: { ...session, ...microphone(speechLikeWav()) },
  });
});
after(async () => {
  await app?.stop();
  await backend?.close();
});

for (const [toolkit, openField] of [['GTK 3', waylandGtkField], ['GTK 4', waylandGtk4Field]]) {
  test(`parlex --toggle-dictation twice types the dictation into the focused Wayland ${toolkit} field, which keeps the focus`, { skip }, async () => {
    backend.script([
      { path: 'ai:transcribe', result: { text: 'hello from wayland' } },
      { path: 'ai:complete', result: { text: 'Hello from Wayland.' } },
    ]);
    await app.call('write_clipboard', { text: 'user text' });
    const asked = remoteDesktopEvents().length;
    const field = await openField({ text: 'Before: ' });
    try {
      assert.equal(toggle(), 0);
      await sleep(1500);
      assert.equal(accessibleFocus()?.pid, field.proc.pid, 'the field keeps the focus while Parlex listens');
      assert.equal(toggle(), 0);
      await waitFor(() => field.state().text === 'Before: Hello from Wayland.', { what: 'the dictated text', timeout: 20000 });
      assert.equal(accessibleFocus()?.pid, field.proc.pid, 'the field has the focus afterwards');
      assert.equal(clipboardRead('UTF8_STRING')?.toString(), 'user text');
      assert.equal(remoteDesktopEvents().length, asked, 'an accessible field needs no remote control');
    } finally {
      field.stop();
    }
  });
}

// A browser shows its pages to the accessibility bus only to a screen reader, and its text areas take
// no accessible edits: the text goes in as a paste through the portal, with characters past Latin-1.
test('a dictation reaches a Wayland-native Chromium text area at its caret, keeping its text, its focus and the clipboard', { skip }, async () => {
  backend.script([
    { path: 'ai:transcribe', result: { text: 'cafe at noon' } },
    { path: 'ai:complete', result: { text: 'Café at noon ✓' } },
  ]);
  answerRemoteDesktopConsent(true);
  await app.call('write_clipboard', { text: 'user text' });
  const browser = await waylandChromiumField({ text: 'Lunch:  Then work.', caret: 7 });
  try {
    assert.equal(toggle(), 0);
    await sleep(1500);
    assert.equal((await browser.state()).focused, true, 'the text area keeps the focus while Parlex listens');
    assert.equal(toggle(), 0);
    await waitFor(async () => (await browser.state()).text !== 'Lunch:  Then work.', { what: 'the dictated text', timeout: 20000 });
    assert.deepEqual(await browser.state(), {
      text: 'Lunch: Café at noon ✓ Then work.', selection: [21, 21], focused: true, focusLosses: [],
    });
    // The user's clipboard is given back once the paste has had its time, after the text shows.
    await waitFor(() => clipboardRead('UTF8_STRING')?.toString() === 'user text', { what: 'the user clipboard given back', timeout: 2000 });
  } finally {
    browser.stop();
  }
});
