// The text bridge on KDE Plasma's Wayland session: KWin grants Parlex (through its desktop entry)
// window management, which names the foreground application and brings it back, and fake input,
// through which a paste reaches a native Wayland field; the clipboard goes through data control and
// the user gets it back afterwards. Nothing asks the user for consent.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, binary, waitFor } from './harness.mjs';
import { accessibleCaret, accessibleFocus, waylandClipboardText, waylandCopy, waylandGtkField } from './gnome.mjs';
import { activeWindowPid, holdInKde, kdeShortcuts, onKde } from './kde.mjs';

const skip = !onKde() && 'needs scripts/test-session --wayland kde';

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

test('KWin grants Parlex what its desktop entry asks for, so no remote-control consent is needed; shortcuts go through KDE\'s global shortcuts', { skip }, async () => {
  assert.deepEqual((await app.call('get_desktop_features')).ok, { shortcutSource: 'kglobalaccel', remoteControl: false });
});

test('Parlex\'s shortcuts are KDE global shortcuts named after what they do; keys another program holds are reported taken', { skip }, async () => {
  await waitFor(() => kdeShortcuts().some((shortcut) => shortcut.id === 'CTRL+SHIFT+space'), { what: 'the dictation shortcut bound' });
  // Control+Shift+Space, in the toolkit's key code.
  assert.deepEqual(kdeShortcuts().find((shortcut) => shortcut.id === 'CTRL+SHIFT+space'), { id: 'CTRL+SHIFT+space', name: 'Dictation', keys: [0x06000020] });
  // Control+Alt+J.
  const release = holdInKde('other-program', 0x0c00004a);
  try {
    assert.equal((await app.call('register_shortcut', { accelerator: 'CmdOrCtrl+Alt+J', name: 'Test' })).code, 'taken');
  } finally {
    release();
  }
  assert.deepEqual(await app.call('register_shortcut', { accelerator: 'CmdOrCtrl+Alt+J', name: 'Test' }), { ok: null });
  assert.equal(kdeShortcuts().find((shortcut) => shortcut.id === 'CTRL+ALT+j')?.name, 'Test');
  assert.deepEqual(await app.call('unregister_shortcut', { accelerator: 'CmdOrCtrl+Alt+J' }), { ok: null });
  assert.equal(kdeShortcuts().some((shortcut) => shortcut.id === 'CTRL+ALT+j'), false);
});

test('the foreground application is the window KWin has active, X11 or Wayland, and Parlex brings it back', { skip }, async () => {
  const terminal = spawn('xterm', ['-title', 'an X11 terminal'], { stdio: 'ignore' });
  try {
    await waitFor(async () => (await activeWindowPid()) === terminal.pid, { what: 'the X11 terminal in front' });
    assert.deepEqual(await app.call('get_active_context'), {
      ok: { appIdentifier: '/usr/bin/xterm', appName: 'xterm', windowTitle: 'an X11 terminal' },
    });
    const field = await waylandGtkField({ title: 'a Wayland field' });
    try {
      await waitFor(async () => (await app.call('get_active_context')).ok.windowTitle === 'a Wayland field', { what: 'the field in front' });
      assert.match((await app.call('get_active_context')).ok.appIdentifier, /\/python3/);
      assert.deepEqual(await app.call('activate_app', { appIdentifier: '/usr/bin/xterm' }), { ok: true });
      assert.equal(await activeWindowPid(), terminal.pid, 'the terminal is active again');
      assert.deepEqual(await app.call('activate_app', { appIdentifier: (await app.call('get_active_context')).ok.appIdentifier }), { ok: true });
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
    await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
    accessibleCaret(5);
    await waitFor(() => field.state().caret === 5, { what: 'the caret' });
    assert.deepEqual(await app.call('insert_text', { text: ',', strategy: 'auto' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Hello, world', { what: 'the written text' });
    assert.equal(await activeWindowPid(), field.proc.pid);
    assert.equal(waylandClipboardText(), 'user text');
  } finally {
    field.stop();
  }
});

test('a paste reaches the Wayland field through fake input, every time, and gives the clipboard back', { skip }, async () => {
  const field = await waylandGtkField({ text: 'Before: ' });
  try {
    assert.deepEqual(await app.call('read_clipboard'), { ok: 'user text' }, 'Parlex reads the Wayland clipboard without the focus');
    for (const [text, expected] of [['pasted ✓', 'Before: pasted ✓'], [' again', 'Before: pasted ✓ again']]) {
      assert.deepEqual(await app.call('insert_text', { text, strategy: 'clipboard' }), { ok: 'sent' });
      await waitFor(() => field.state().text === expected, { what: `the paste of "${text}"` });
      await waitFor(() => waylandClipboardText() === 'user text', { what: 'the clipboard given back' });
    }
    assert.equal(await activeWindowPid(), field.proc.pid);
  } finally {
    field.stop();
  }
});

test('typed text reaches the Wayland field with the layout\'s keys, Shift included', { skip }, async () => {
  const field = await waylandGtkField({ text: '' });
  try {
    assert.deepEqual(await app.call('insert_text', { text: 'Typed: (OK) 42!', strategy: 'typing' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Typed: (OK) 42!', { what: 'the typed text' });
    assert.equal(waylandClipboardText(), 'user text');
  } finally {
    field.stop();
  }
});

// KWin grants its interfaces to the executable a desktop entry names: a copy elsewhere has none.
// Last: one Parlex runs at a time.
test('a Parlex no desktop entry names gets neither window management nor fake input: its paste needs remote control', { skip }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'parlex-unnamed-'));
  const unnamed = join(folder, 'parlex');
  copyFileSync(binary, unnamed);
  await app.stop();
  const other = await Parlex.start({ executable: unnamed, env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
  const field = await waylandGtkField({ text: 'Before: ' });
  try {
    assert.equal((await other.call('get_desktop_features')).ok.remoteControl, true);
    // The focused application comes from the accessibility bus instead.
    await waitFor(async () => (await other.call('get_active_context')).ok.windowTitle === 'gtk field', { what: 'the field in front' });
    // This session has no remote-control portal: the text waits on the clipboard.
    assert.deepEqual(await other.call('insert_text', { text: 'pasted', strategy: 'clipboard' }), { ok: 'onClipboard' });
    assert.equal(waylandClipboardText(), 'pasted');
    assert.equal(field.state().text, 'Before: ');
  } finally {
    field.stop();
    await other.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
