#!/usr/bin/env node
// Screenshots of a dictation whose transcription failed: the HUD with "Try again", and Home with
// the recording under "Not sent yet", in English, French and Spanish, as the X server shows them.
// Run inside the test session, with the end-to-end lock held (it uses the fake backend's port):
//   flock /tmp/parlex-e2e.lock scripts/test-session run --size 2880x1680 -- node scripts/screens/pending.mjs OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone, currentNav } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';
import { speechLikeWav } from '../../tests/e2e/audio.mjs';
import { captureWindow } from './capture.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });

const sizes = () => desktop.parlexWindows().map((id) => ({ id, ...desktop.geometry(id) }));
const shown = (width) => waitFor(() => sizes().find((w) => w.width === width), { what: `window ${width} wide`, timeout: 8000 });

const capture = (window, name) => captureWindow(window, join(out, `${name}.png`));

const backend = await startFakeBackend({ port: testBackendPort });
const app = await Parlex.start({ executable: testBackendBinary, env: microphone(speechLikeWav()) });
try {
  await app.firstShown();
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: true, uiLanguage: language });
    // The bar page restores its language when it loads.
    await app.bar.reload();
    await waitFor(() => app.bar.evaluate(() => Boolean(window.__parlexClient)), { what: 'bar host client' });
    await sleep(1500);
    desktop.pressKeys(['Escape'], { clearModifiers: true });
    await waitFor(() => sizes().every((w) => w.width < 300), { what: 'presence bar' });
    const field = await gtkField({ text: '', title: 'screens target' });
    try {
      backend.reset();
      backend.script([{ path: 'ai:transcribe', httpStatus: 500, body: 'upstream down' }]);
      desktop.keyDown('ctrl+shift+space');
      await shown(440);
      await sleep(1500);
      desktop.keyUp('space', 'shift', 'ctrl');
      await waitFor(() => app.bar.evaluate(() => document.querySelectorAll('button').length === 2), { what: 'Try again', timeout: 15000 });
      await sleep(500);
      capture(await shown(440), `hud-try-again-${language}`);
      await app.bar.evaluate(() => [...document.querySelectorAll('button')].at(-1).click());
      await waitFor(() => sizes().every((w) => w.width < 300), { what: 'presence bar' });
    } finally {
      field.stop();
    }
    await app.call('open_main_dashboard');
    await waitFor(() => currentNav(app), { what: 'the dashboard' });
    await app.main.evaluate(() => document.querySelector('main')?.scrollTo(0, 10_000));
    await sleep(1000);
    capture(await shown(980), `home-not-sent-${language}`);
    await app.call('discard_all_pending_recordings');
  }
} finally {
  await app.stop();
  await backend.close();
}
