// The text bridge on GNOME's Wayland session: a native Wayland field is found through the
// accessibility bus, written there without any key, and pasted into through the desktop portal once
// the user consented; without consent the text waits on the clipboard.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { Parlex, waitFor, sleep } from './harness.mjs';
import { clipboardRead } from './desktop.mjs';
import {
  accessibleCaret, accessibleFocus, accessibleSelect, answerRemoteDesktopConsent, onGnomeWayland, remoteDesktopEvents, waylandGtk4Field,
  waylandGtkField,
} from './gnome.mjs';

const skip = !onGnomeWayland() && 'needs scripts/test-session --wayland gnome';
const consents = () => remoteDesktopEvents().filter((event) => event.kind === 'remote-desktop-consent');

let app;
before(async () => {
  if (skip) return;
  answerRemoteDesktopConsent(true);
  // The session's runtime folder holds the compositor's sockets.
  app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
});
after(async () => {
  await app?.stop();
});
beforeEach(async () => {
  if (!skip) await app.call('write_clipboard', { text: 'user text' });
});

test("the foreground application is the focused Wayland application, and Parlex's windows stay X11 clients", { skip }, async () => {
  const first = await waylandGtkField({ title: 'first field' });
  try {
    const context = await app.call('get_active_context');
    assert.match(context.ok.appIdentifier, /\/python3/);
    assert.deepEqual({ ...context.ok, appIdentifier: undefined }, {
      appIdentifier: undefined, appName: context.ok.appIdentifier.split('/').at(-1), windowTitle: 'first field',
    });
    const second = await waylandGtkField({ title: 'second field' });
    try {
      await waitFor(async () => (await app.call('get_active_context')).ok.windowTitle === 'second field', { what: 'the second field in front' });
      assert.deepEqual(await app.call('activate_app', { appIdentifier: context.ok.appIdentifier }), { ok: true });
    } finally {
      second.stop();
    }
    assert.match(app.log, /^(?![\s\S]*wayland plugin)/, 'the toolkit did not open its windows on Wayland');
  } finally {
    first.stop();
  }
});

test('a dictated text is written through the accessibility bus at the caret, with no key and no consent', { skip }, async () => {
  const asked = consents().length;
  const field = await waylandGtkField({ text: 'Hello world' });
  try {
    // The accessibility bus names the new field focused a moment after it shows.
    await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
    accessibleCaret(5);
    await waitFor(() => field.state().caret === 5, { what: 'the caret' });
    assert.deepEqual(await app.call('insert_text', { text: ',', strategy: 'auto' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Hello, world', { what: 'the written text' });
    assert.equal(accessibleFocus()?.pid, field.proc.pid);
    assert.equal(clipboardRead('UTF8_STRING')?.toString(), 'user text');
    assert.equal(consents().length, asked);
  } finally {
    field.stop();
  }
});

test('a GTK 4 field on Wayland is written through the accessibility bus too', { skip }, async () => {
  const asked = consents().length;
  const field = await waylandGtk4Field({ text: 'Hello' });
  try {
    assert.deepEqual(await app.call('insert_text', { text: ' world', strategy: 'auto' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Hello world', { what: 'the written text' });
    assert.equal(consents().length, asked);
    assert.equal(clipboardRead('UTF8_STRING')?.toString(), 'user text');
  } finally {
    field.stop();
  }
});

test('a paste asks for remote control once, reaches the Wayland field and gives the clipboard back', { skip }, async () => {
  const field = await waylandGtkField({ text: 'Before: ' });
  try {
    const asked = consents().length;
    assert.deepEqual(await app.call('insert_text', { text: 'pasted ✓', strategy: 'clipboard' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Before: pasted ✓', { what: 'the pasted text' });
    assert.equal(clipboardRead('UTF8_STRING')?.toString(), 'user text');
    assert.deepEqual(await app.call('insert_text', { text: ' again', strategy: 'clipboard' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Before: pasted ✓ again', { what: 'the second paste' });
    assert.ok(consents().length - asked <= 1, 'the consent is asked at most once');
    assert.equal(accessibleFocus()?.pid, field.proc.pid);
  } finally {
    field.stop();
  }
});

test('a selection in a Wayland field is read through the accessibility bus', { skip }, async () => {
  const field = await waylandGtkField({ text: 'keep this word here' });
  try {
    await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
    accessibleSelect(10, 14);
    await waitFor(() => field.state().selection?.join() === '10,14', { what: 'the selection' });
    assert.deepEqual(await app.call('get_selected_text'), { ok: { text: 'word', via: 'accessibility' } });
    assert.deepEqual(await app.call('replace_selected_text', { text: 'text', strategy: 'auto' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'keep this text here', { what: 'the replaced selection' });
  } finally {
    field.stop();
  }
});

// Last: Parlex starts again (one runs at a time) and the user refuses this time.
test('without consent a paste leaves the text on the clipboard and says so', { skip }, async () => {
  await app.stop();
  app = null;
  answerRemoteDesktopConsent(false);
  const refusing = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
  const field = await waylandGtkField({ text: 'unchanged' });
  try {
    const asked = consents().length;
    assert.deepEqual(await refusing.call('insert_text', { text: 'for the user', strategy: 'clipboard' }), { ok: 'onClipboard' });
    assert.equal(clipboardRead('UTF8_STRING')?.toString(), 'for the user');
    await sleep(300);
    assert.equal(field.state().text, 'unchanged');
    assert.deepEqual(consents().slice(asked).map((event) => event.granted), [false]);
    // The refusal stands: the next paste does not ask again.
    assert.deepEqual(await refusing.call('insert_text', { text: 'again', strategy: 'clipboard' }), { ok: 'onClipboard' });
    assert.equal(consents().length, asked + 1);
  } finally {
    answerRemoteDesktopConsent(true);
    field.stop();
    await refusing.stop();
  }
});
