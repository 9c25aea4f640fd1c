// Shortcuts on a Wayland session whose desktop portal offers global shortcuts (GNOME 48 and later,
// KDE Plasma 6): Parlex binds its shortcuts through the portal, named as its pages name them; the
// Shortcuts page offers holding the key instead of GNOME's keyboard settings; and holding the bound
// keys dictates into the focused Wayland field, the release ending the dictation.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Parlex, clickNav, microphone, pageText, root, sleep, testBackendBinary, testBackendPort, waitFor } from './harness.mjs';
import { speechLikeWav } from './audio.mjs';
import { accessibleFocus, globalShortcutEvents, onGnomeWayland, onShortcutPortal, pressPortalShortcut, waylandGtkField } from './gnome.mjs';

const skip = !(onGnomeWayland() && onShortcutPortal()) && 'needs scripts/test-session --wayland gnome-shortcuts';
const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
// The session's runtime folder holds the compositor's sockets.
const session = { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR };
const DICTATION = 'CTRL+SHIFT+space';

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

/** The shortcuts bound in the portal session Parlex holds now (a new one each time they change). */
const currentBinding = () => {
  const events = globalShortcutEvents();
  const bound = events.filter((event) => event.kind === 'shortcuts-bound').at(-1);
  const closed = events.some((event) => event.kind === 'shortcuts-session-closed' && event.session === bound?.session);
  return closed ? undefined : bound;
};
/** The binding of every default shortcut, once the pages have registered them all. */
const allBound = () => (currentBinding()?.shortcuts.length === 4 ? currentBinding() : undefined);

test("Parlex binds its shortcuts through the portal, named as its pages name them, and the page offers holding the key", { skip }, async () => {
  const bound = await waitFor(allBound, { what: 'the shortcuts bound through the portal', timeout: 20000 });
  assert.deepEqual(bound.shortcuts, [
    { id: DICTATION, description: 'Dictation', preferred_trigger: DICTATION },
    { id: 'CTRL+SHIFT+k', description: 'Command palette', preferred_trigger: 'CTRL+SHIFT+k' },
    { id: 'CTRL+SHIFT+p', description: 'Polish text', preferred_trigger: 'CTRL+SHIFT+p' },
    { id: 'CTRL+SHIFT+g', description: 'Fix grammar', preferred_trigger: 'CTRL+SHIFT+g' },
  ]);
  assert.equal((await app.call('get_desktop_features')).ok.shortcutSource, 'portal');

  await app.setStoredSettings({ onboarded: true });
  await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
  await clickNav(app, 'Shortcuts');
  await waitFor(async () => (await pageText(app)).includes('Hold to dictate into the current app.'), { what: 'the hold-to-talk row' });
  assert.ok(!(await pageText(app)).includes("Add to GNOME's keyboard shortcuts"));
});

test('holding the bound keys dictates into the focused Wayland field; the release ends it', { skip }, async () => {
  backend.script([
    { path: 'ai:transcribe', result: { text: 'held on wayland' } },
    { path: 'ai:complete', result: { text: 'Held on Wayland.' } },
  ]);
  const bound = await waitFor(allBound, { what: 'the shortcuts bound through the portal', timeout: 20000 });
  const field = await waylandGtkField({ text: 'Before: ' });
  try {
    pressPortalShortcut(DICTATION, true);
    await sleep(1500);
    assert.equal(accessibleFocus()?.pid, field.proc.pid, 'the field keeps the focus while Parlex listens');
    assert.equal(field.state().text, 'Before: ', 'nothing is typed while the key is held');
    pressPortalShortcut(DICTATION, false);
    await waitFor(() => field.state().text === 'Before: Held on Wayland.', { what: 'the dictated text', timeout: 20000 });
    // A new binding would replace the session, whose release of a held key the desktop never sends:
    // the HUD's Escape, taken only while it is up, stays off the portal.
    assert.deepEqual(currentBinding(), bound, 'nothing is bound anew while the key is held');
  } finally {
    field.stop();
  }
});
