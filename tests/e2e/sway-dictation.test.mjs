// Hold to talk on Sway: the lines the Shortcuts page gives for Sway's configuration file make Sway
// run `parlex --dictation-press` when the key goes down and `parlex --dictation-release` when it
// comes up. A real key held on a virtual keyboard while a
// native Wayland field has the focus: the dictation lands at the field's caret, the field never
// loses the focus, and the user's clipboard stays as it was.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone } from './harness.mjs';
import { speechLikeWav } from './audio.mjs';
import { accessibleCaret, accessibleFocus, waylandClipboardText, waylandCopy, waylandGtkField } from './gnome.mjs';
import { applyConfigLine, focusedView, holdKey, onSway, removeBindingLine, watchFocus } from './sway.mjs';

const skip = !onSway() && 'needs scripts/test-session --wayland sway';
const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
let backend;
let app;
// Sway's lines for the dictation key, from the Shortcuts page's call.
let lines = [];
before(async () => {
  if (skip) return;
  backend = await startFakeBackend({ port: testBackendPort });
  app = await Parlex.start({
    executable: testBackendBinary,
    // The session's runtime folder holds the compositor's sockets.
    env: {
      XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR,
      ...microphone(speechLikeWav()),
    },
  });
  const answer = await app.call('get_desktop_shortcut_lines', { action: 'toggle-dictation', accelerator: 'CmdOrCtrl+Shift+Space' });
  lines = answer.ok.lines;
  assert.deepEqual(lines, [
    `bindsym --no-repeat Control+Shift+space exec ${testBackendBinary} --dictation-press`,
    `bindsym --release Control+Shift+space exec ${testBackendBinary} --dictation-release`,
  ]);
  lines.forEach(applyConfigLine);
});
after(async () => {
  lines.forEach(removeBindingLine);
  await app?.stop();
  await backend?.close();
});

test('holding the bound key dictates into the focused Wayland field at its caret; the focus and the clipboard stay', { skip }, async () => {
  backend.script([
    { path: 'ai:transcribe', result: { text: 'hello from sway' } },
    { path: 'ai:complete', result: { text: 'hello from Sway,' } },
  ]);
  waylandCopy('user text');
  const field = await waylandGtkField({ text: 'Before  after' });
  try {
    // The accessibility bus names the new field focused a moment after it shows.
    await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
    accessibleCaret(7);
    await waitFor(() => field.state().caret === 7, { what: 'the caret' });
    const focus = await watchFocus();
    const held = holdKey('space', ['ctrl', 'shift'], 2500);
    await sleep(1500);
    assert.equal(focusedView()?.pid, field.proc.pid, 'the field keeps the focus while Parlex listens');
    await held;
    await waitFor(() => field.state().text === 'Before hello from Sway, after', { what: 'the dictated text', timeout: 20000 });
    assert.deepEqual(await focus.stop(), [], 'Sway focused no other window meanwhile');
    assert.equal(focusedView()?.pid, field.proc.pid, 'the field has the focus afterwards');
    assert.equal(accessibleFocus()?.pid, field.proc.pid);
    assert.equal(waylandClipboardText(), 'user text');
    assert.equal(backend.requests().filter((request) => request.path === 'ai:transcribe').length, 1);
  } finally {
    field.stop();
  }
});
