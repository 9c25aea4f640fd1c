// A command's own shortcut on Sway: the line the Commands page gives for Sway's configuration file
// makes Sway run `parlex --run-command ID` when the command's keys go down. Keys pressed on a virtual
// keyboard while a native Wayland field has text selected: the command's result replaces the
// selection, for a command of the user's as for a built-in one, the field keeping the focus and the
// user's clipboard staying as it was.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor } from './harness.mjs';
import { accessibleFocus, accessibleSelect, waylandClipboardText, waylandCopy, waylandGtkField } from './gnome.mjs';
import { applyConfigLine, focusedView, holdKey, onSway, removeBindingLine } from './sway.mjs';

const skip = !onSway() && 'needs scripts/test-session --wayland sway';
const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const MINE = {
  id: 'custom.1712345678901',
  name: 'Shout',
  description: 'Says it louder.',
  prompt: 'Shout {{selected_text}}.',
  tone: 'natural',
  outputMode: 'replace',
  builtin: false,
  icon: 'sparkles',
};

let backend;
let app;
// Every line applied to Sway, taken back at the end.
const applied = [];

/** The line the Commands page gives for the command's shortcut, applied to the running Sway. */
async function bindCommand(commandId, accelerator) {
  const answer = await app.call('get_desktop_shortcut_lines', { action: 'run-command', commandId, accelerator });
  answer.ok.lines.forEach(applyConfigLine);
  applied.push(...answer.ok.lines);
  return answer.ok.lines;
}

before(async () => {
  if (skip) return;
  backend = await startFakeBackend({ port: testBackendPort });
  // The session's runtime folder holds the compositor's sockets.
  app = await Parlex.start({ executable: testBackendBinary, env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
  const saved = await app.main.evaluate(() => JSON.parse(localStorage.getItem('orvik-app-v1')).state);
  await app.setStoredSettings({
    customCommands: [...saved.customCommands, MINE],
    hotkeys: [...saved.hotkeys, { id: 'hk_mine', accelerator: 'Ctrl+Alt+Y', action: 'command', commandId: MINE.id, enabled: true }],
  });
});
after(async () => {
  applied.forEach(removeBindingLine);
  await app?.stop();
  await backend?.close();
});

/** Selects `start`..`end` of a new Wayland field holding `text`, presses the keys, and waits for `expected`. */
async function runOnSelection({ text, start, end, key, modifiers, expected }) {
  waylandCopy('user text');
  const field = await waylandGtkField({ text });
  try {
    await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
    accessibleSelect(start, end);
    await waitFor(() => field.state().selection?.join() === `${start},${end}`, { what: 'the selection' });
    await holdKey(key, modifiers, 100);
    await waitFor(() => field.state().text === expected, { what: 'the selection replaced', timeout: 20000 });
    assert.equal(focusedView()?.pid, field.proc.pid, 'the field has the focus afterwards');
    assert.equal(waylandClipboardText(), 'user text');
  } finally {
    field.stop();
  }
}

test("a command of the user's runs on the selection of a Wayland field from its Sway line", { skip }, async () => {
  assert.deepEqual(await bindCommand(MINE.id, 'Ctrl+Alt+Y'), [
    `bindsym --no-repeat Control+Mod1+y exec ${testBackendBinary} --run-command ${MINE.id}`,
  ]);
  backend.script({ path: 'ai:complete', result: { text: 'WORLD' } });
  await runOnSelection({ text: 'Hello world!', start: 6, end: 11, key: 'y', modifiers: ['ctrl', 'alt'], expected: 'Hello WORLD!' });
  const request = backend.requests().filter((r) => r.path === 'ai:complete').at(-1);
  assert.match(JSON.stringify(request.args.messages), /Shout/);
  assert.match(request.args.messages.at(-1).content, /world/);
});

test('a built-in command runs the same way on its own keys', { skip }, async () => {
  assert.deepEqual(await bindCommand('builtin.fix_grammar', 'CmdOrCtrl+Shift+G'), [
    `bindsym --no-repeat Control+Shift+g exec ${testBackendBinary} --run-command builtin.fix_grammar`,
  ]);
  backend.script({ path: 'ai:complete', result: { text: 'world' } });
  await runOnSelection({ text: 'Hello wrold, how are you?', start: 6, end: 11, key: 'g', modifiers: ['ctrl', 'shift'], expected: 'Hello world, how are you?' });
  const request = backend.requests().filter((r) => r.path === 'ai:complete').at(-1);
  assert.equal(request.args.messages[1].content, '<selected_text>\nwrold\n</selected_text>');
});
