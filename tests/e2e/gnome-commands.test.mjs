// A command on GNOME's Wayland session: the palette comes from the command line, as the desktop's own
// keyboard shortcut opens it, on the selection of a native Wayland field; the result replaces that
// selection, and the field has the focus again, since Parlex cannot give it back by activating it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor } from './harness.mjs';
import { desktop } from './driver.mjs';
import { clipboardRead } from './desktop.mjs';
import { accessibleFocus, accessibleSelect, onGnomeWayland, waylandGtkField } from './gnome.mjs';

const skip = !onGnomeWayland() && 'needs scripts/test-session --wayland gnome';
const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
// The session's runtime folder holds the compositor's sockets.
const session = { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR };
const openPalette = () =>
  spawnSync(testBackendBinary, ['--palette'], { env: { ...process.env, ...session }, encoding: 'utf8' }).status;
const shapeIs = (size) => waitFor(() => desktop.visibleSizes().join() === size, { what: `only ${size} visible (have ${desktop.visibleSizes()})`, timeout: 8000 });

let backend;
let app;
before(async () => {
  if (skip) return;
  backend = await startFakeBackend({ port: testBackendPort });
  app = await Parlex.start({ executable: testBackendBinary, env: session });
  await app.setStoredSettings({ onboarded: true });
  await shapeIs('980x720');
  await app.main.keyboard.press('Escape');
  await shapeIs('168x18');
});
after(async () => {
  await app?.stop();
  await backend?.close();
});

test('parlex --palette runs "Fix grammar" on the selection of a Wayland field: the answer replaces it and the field has the focus again', { skip }, async () => {
  backend.script({ path: 'ai:complete', result: { text: 'world' }, delayMs: 800 });
  await app.call('write_clipboard', { text: 'user text' });
  const field = await waylandGtkField({ text: 'Hello wrold, how are you?' });
  try {
    // The accessibility bus names the new field focused a moment after it shows.
    await waitFor(() => accessibleFocus()?.pid === field.proc.pid, { what: 'the field focused on the accessibility bus' });
    accessibleSelect(6, 11);
    await waitFor(() => field.state().selection?.join() === '6,11', { what: 'the selection' });
    assert.equal(openPalette(), 0);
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

    await shapeIs('440x64');
    await waitFor(() => field.state().text === 'Hello world, how are you?', { what: 'the selection replaced', timeout: 10000 });
    await shapeIs('168x18');
    assert.equal(accessibleFocus()?.pid, field.proc.pid, 'the field has the focus again');
    const requests = backend.requests().filter((request) => request.path === 'ai:complete');
    assert.equal(requests.at(-1).args.messages[1].content, '<selected_text>\nwrold\n</selected_text>');
    assert.equal(clipboardRead('UTF8_STRING')?.toString(), 'user text');
  } finally {
    field.stop();
  }
});
