#!/usr/bin/env node
// Screenshots of the command palette, the progress pill and the result view, as the X server shows
// them, in English, French and Spanish at the scale the session gives (QT_SCALE_FACTOR).
// Run inside the test session:
//   scripts/test-session run --size 2880x1680 -- node scripts/screens/commands.mjs OUT_DIR
//   QT_SCALE_FACTOR=1.5 scripts/test-session run --size 2880x1680 -- node scripts/screens/commands.mjs OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';
import { captureWindow } from './capture.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const out = process.argv[2] ?? '/tmp/parlex-screens';
const scale = process.env.QT_SCALE_FACTOR ?? '1';
mkdirSync(out, { recursive: true });

const key = (...keys) => desktop.pressKeys(keys, { clearModifiers: true });
const sizes = () => desktop.parlexWindows().map((id) => ({ id, ...desktop.geometry(id) }));
/** The Parlex window `width` logical pixels wide, once it is on screen. */
const shown = (width) => {
  const physical = Math.round(width * Number(scale));
  return waitFor(() => sizes().find((w) => w.width === physical), { what: `window ${physical} wide`, timeout: 8000 });
};

/** The screen area of the window, with a margin of the desktop around it. */
const capture = (window, name) => captureWindow(window, join(out, `${name}-scale${scale}.png`));

const backend = await startFakeBackend({ port: testBackendPort });
const app = await Parlex.start({ executable: testBackendBinary });
try {
  await app.firstShown();
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: true, uiLanguage: language });
    await sleep(1500);
    key('Escape');
    await waitFor(() => sizes().every((w) => w.width < 300), { what: 'presence bar' });
    const field = await gtkField({ text: 'Their going to the meeting tomorow, and we has prepared the notes.', select: [0, 66], title: 'screens target' });
    try {
      backend.reset();
      backend.script([
        { path: 'ai:complete', result: { text: 'They are going to the meeting tomorrow, and we have prepared the notes.' }, delayMs: 4000 },
        { path: 'ai:complete', result: { text: 'The team is ready for tomorrow’s meeting; the notes are prepared.' } },
      ]);
      key('ctrl+shift+k');
      await sleep(800);
      capture(await shown(760), `palette-${language}`);
      key('Return');
      await sleep(1200);
      capture(await shown(440), `pill-${language}`);
      await waitFor(() => field.state().text.startsWith('They are'), { what: 'replaced', timeout: 10000 });
      await waitFor(() => sizes().every((w) => w.width < 300), { what: 'presence bar' });

      desktop.activate(desktop.windowNamed('^screens target$'));
      key('ctrl+a');
      key('ctrl+shift+k');
      await shown(760);
      desktop.typeText(language === 'en' ? 'summ' : language === 'fr' ? 'résum' : 'resum', 30);
      key('Return');
      await sleep(1200);
      capture(await shown(900), `result-${language}`);
      key('Escape');
      await sleep(500);
      key('Escape');
    } finally {
      field.stop();
    }
  }
} finally {
  await app.stop();
  await backend.close();
}
