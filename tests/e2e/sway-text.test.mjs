// The text bridge on Sway: the foreground application comes from Sway's layout tree and is focused
// again through its IPC; a native Wayland field is written through the accessibility bus, and a
// paste goes through Parlex's own virtual keyboard and the data-control clipboard, which the user
// gets back afterwards. Nothing asks the user for consent.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { Parlex, waitFor } from './harness.mjs';
import { accessibleCaret, accessibleFocus, waylandClipboardText, waylandCopy, waylandGtkField } from './gnome.mjs';
import { focusedView, onSway } from './sway.mjs';

const skip = !onSway() && 'needs scripts/test-session --wayland sway';

let app;
before(async () => {
  if (skip) return;
  // The session's runtime folder holds the compositor's sockets.
  app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
});
after(async () => {
  await app?.stop();
});
beforeEach(() => {
  if (!skip) waylandCopy('user text');
});

test('the foreground application is the focused view, X11 or Wayland, and Parlex focuses it again', { skip }, async () => {
  const terminal = spawn('xterm', ['-title', 'an X11 terminal'], { stdio: 'ignore' });
  try {
    await waitFor(() => focusedView()?.pid === terminal.pid, { what: 'the X11 terminal in front' });
    assert.deepEqual(await app.call('get_active_context'), {
      ok: { appIdentifier: '/usr/bin/xterm', appName: 'xterm', windowTitle: 'an X11 terminal' },
    });
    const field = await waylandGtkField({ title: 'a Wayland field' });
    try {
      await waitFor(async () => (await app.call('get_active_context')).ok.windowTitle === 'a Wayland field', { what: 'the field in front' });
      assert.match((await app.call('get_active_context')).ok.appIdentifier, /\/python3/);
      assert.deepEqual(await app.call('activate_app', { appIdentifier: '/usr/bin/xterm' }), { ok: true });
      assert.equal(focusedView()?.pid, terminal.pid, 'the terminal is focused again');
    } finally {
      field.stop();
    }
    assert.doesNotMatch(app.log, /wayland plugin/, 'the toolkit did not open its windows on Wayland');
  } finally {
    terminal.kill('SIGKILL');
  }
});

test('a dictated text is written through the accessibility bus at the caret, the clipboard untouched', { skip }, async () => {
  const field = await waylandGtkField({ text: 'Hello world' });
  try {
    // The accessibility bus names the new field focused a moment after it shows.
    await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
    accessibleCaret(5);
    await waitFor(() => field.state().caret === 5, { what: 'the caret' });
    assert.deepEqual(await app.call('insert_text', { text: ',', strategy: 'auto' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Hello, world', { what: 'the written text' });
    assert.equal(focusedView()?.pid, field.proc.pid);
    assert.equal(waylandClipboardText(), 'user text');
  } finally {
    field.stop();
  }
});

test('a paste reaches the Wayland field through the virtual keyboard, every time, and gives the clipboard back', { skip }, async () => {
  const field = await waylandGtkField({ text: 'Before: ' });
  try {
    assert.deepEqual(await app.call('read_clipboard'), { ok: 'user text' }, 'Parlex reads the Wayland clipboard without the focus');
    for (const [text, expected] of [['pasted ✓', 'Before: pasted ✓'], [' again', 'Before: pasted ✓ again']]) {
      assert.deepEqual(await app.call('insert_text', { text, strategy: 'clipboard' }), { ok: 'sent' });
      await waitFor(() => field.state().text === expected, { what: `the paste of "${text}"` });
      await waitFor(() => waylandClipboardText() === 'user text', { what: 'the clipboard given back' });
    }
    assert.equal(focusedView()?.pid, field.proc.pid);
  } finally {
    field.stop();
  }
});

test('typed text reaches the Wayland field whatever its characters', { skip }, async () => {
  const field = await waylandGtkField({ text: '' });
  try {
    assert.deepEqual(await app.call('insert_text', { text: 'Ça marche: 漢字 ✓', strategy: 'typing' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Ça marche: 漢字 ✓', { what: 'the typed text' });
    assert.equal(waylandClipboardText(), 'user text');
  } finally {
    field.stop();
  }
});

// A wlroots desktop Parlex does not know by name (Sway without its IPC socket stands for one): the
// compositor's data control and virtual keyboard still serve, with no consent to ask.
// Last: one Parlex runs at a time.
test('on another wlroots desktop a paste goes through the virtual keyboard and data control, and gives the clipboard back', { skip }, async () => {
  await app.stop();
  const other = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR, SWAYSOCK: '', XDG_CURRENT_DESKTOP: 'wlroots' } });
  const field = await waylandGtkField({ text: 'Before: ' });
  try {
    assert.match(other.log, /Parlex knows GNOME's, KDE's and Sway's Wayland sessions/);
    assert.deepEqual((await other.call('get_desktop_features')).ok, { shortcutSource: null, remoteControl: false });
    assert.deepEqual(await other.call('read_clipboard'), { ok: 'user text' });
    assert.deepEqual(await other.call('insert_text', { text: 'pasted ✓', strategy: 'clipboard' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Before: pasted ✓', { what: 'the paste' });
    await waitFor(() => waylandClipboardText() === 'user text', { what: 'the clipboard given back' });
  } finally {
    field.stop();
    await other.stop();
  }
});
