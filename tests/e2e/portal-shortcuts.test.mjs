// Shortcuts on a Wayland session whose desktop portal offers global shortcuts (GNOME 48 and later,
// KDE Plasma 6): Parlex binds its shortcuts through the portal, named as its pages name them; the
// Shortcuts page offers holding the key instead of GNOME's keyboard settings, and shows on each row
// the keys the desktop bound or that it refused the binding; and holding the bound keys dictates
// into the focused Wayland field, the release ending the dictation.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Parlex, clickNav, microphone, pageText, root, sleep, testBackendBinary, testBackendPort, waitFor } from './harness.mjs';
import { speechLikeWav } from './audio.mjs';
import {
  accessibleFocus,
  answerPortalBindings,
  globalShortcutEvents,
  onGnomeWayland,
  onShortcutPortal,
  pressPortalShortcut,
  waylandGtkField,
} from './gnome.mjs';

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
  assert.ok((await pageText(app)).includes("These shortcuts go through the desktop's global shortcuts."));
  // The desktop bound the keys asked for: the row has nothing more to say of them.
  await waitFor(async () => (await app.call('get_shortcut_outcomes')).ok.some((outcome) => outcome.keys === 'Ctrl+Shift+Space'), {
    what: 'the keys the desktop bound',
  });
  assert.equal(await app.main.evaluate(() => document.querySelector('[data-testid=desktop-keys]')), null);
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

/** The text of a row of the Shortcuts page. */
const rowText = (action) =>
  app.main.evaluate((action) => document.querySelector(`[data-testid="shortcut-row-${action}"]`)?.textContent ?? '', action);

test('a binding the desktop refuses shows on its row, and keys the user chose instead show on theirs', { skip }, async () => {
  const sessions = () => globalShortcutEvents().filter((event) => event.kind === 'shortcuts-session').length;
  const before = sessions();
  // The user, asked again once the shortcuts change, moves the dictation to other keys and leaves the palette out.
  answerPortalBindings(0, ['CTRL+SHIFT+l'], { [DICTATION]: 'ALT+d' });
  try {
    const saved = await app.main.evaluate(() => JSON.parse(localStorage.getItem('orvik-app-v1')).state);
    await app.setStoredSettings({
      hotkeys: saved.hotkeys.map((b) => (b.action === 'command_palette' ? { ...b, accelerator: 'CmdOrCtrl+Shift+L' } : b)),
    });
    await waitFor(() => sessions() > before, { what: 'the shortcuts bound anew', timeout: 20000 });
    await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
    await clickNav(app, 'Shortcuts');
    await waitFor(async () => (await rowText('dictation_toggle')).includes('The desktop runs this shortcut on Alt+D.'), {
      what: 'the keys the user chose', timeout: 15000,
    });
    await waitFor(async () => (await rowText('command_palette')).includes('The desktop refused this shortcut. Record other keys to ask it again.'), {
      what: 'the refusal on its row',
    });

    // Cancelled in the desktop's dialog, no binding holds: every row says so.
    answerPortalBindings(1);
    const cancelled = sessions();
    const now = await app.main.evaluate(() => JSON.parse(localStorage.getItem('orvik-app-v1')).state);
    await app.setStoredSettings({
      hotkeys: now.hotkeys.map((b) => (b.action === 'command_palette' ? { ...b, accelerator: 'CmdOrCtrl+Shift+K' } : b)),
    });
    await waitFor(() => sessions() > cancelled, { what: 'the shortcuts asked for again', timeout: 20000 });
    await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
    await clickNav(app, 'Shortcuts');
    for (const action of ['dictation_toggle', 'command_palette']) {
      await waitFor(async () => (await rowText(action)).includes('The desktop refused this shortcut.'), { what: `the refusal on ${action}`, timeout: 15000 });
    }
  } finally {
    answerPortalBindings(0);
  }
});
