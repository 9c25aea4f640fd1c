#!/usr/bin/env node
// Screenshots, in English, French and Spanish, of the views whose contrast, focus or announcements
// changed for keyboard and screen-reader users: onboarding, each dashboard page with its first focus,
// the interface-language list with an option highlighted, the palette, and the HUD listening,
// transcribing and showing an error. Run inside the test session:
//   scripts/test-session run --size 2880x1680 -- node scripts/screens/accessibility.mjs OUT_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, root, testBackendBinary, testBackendPort, waitFor, sleep, microphone } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';
import { speechLikeWav } from '../../tests/e2e/audio.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });
const key = (...keys) => desktop.pressKeys(keys, { clearModifiers: true });
const hudShown = () => waitFor(() => desktop.parlexWindows().some((id) => desktop.geometry(id).width === 440), { what: 'HUD' });
const barShown = () => waitFor(() => desktop.parlexWindows().every((id) => desktop.geometry(id).width < 300), { what: 'presence bar' });

const backend = await startFakeBackend({ port: testBackendPort });
const app = await Parlex.start({
  executable: testBackendBinary,
  env: microphone(speechLikeWav()),
});
const shoot = (page, name) => page.screenshot({ path: join(out, `${name}.png`) }).then(() => console.log(join(out, `${name}.png`)));
try {
  await app.firstShown();
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: false, uiLanguage: language });
    await waitFor(() => app.main.evaluate(() => document.querySelector('section h1') !== null), { what: 'onboarding' });
    await sleep(800);
    await shoot(app.main, `${language}-onboarding`);

    await app.setStoredSettings({ onboarded: true, uiLanguage: language, dictionary: ['Velora', 'Kubernetes'] });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
    for (let page = 0; page < 8; page += 1) {
      await app.main.evaluate((page) => document.querySelectorAll('nav button')[page].focus(), page);
      key('Return');
      await sleep(500);
      await shoot(app.main, `${language}-page-${page + 1}`);
    }
    await app.main.evaluate(() => document.querySelector('[role="combobox"]').focus());
    key('Return', 'Down');
    await sleep(400);
    await shoot(app.main, `${language}-language-list`);
    key('Escape');
    key('Escape');
    await barShown();

    const field = await gtkField({ text: 'Some words to work on.', select: [0, 22], title: 'screens target' });
    try {
      key('ctrl+shift+k');
      await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid="command-palette"]') !== null), { what: 'palette' });
      await sleep(800);
      await shoot(app.main, `${language}-palette`);
      key('Escape');
      key('Escape');
      await barShown();

      backend.reset();
      backend.script([{ path: 'ai:transcribe', result: { text: 'words' }, delayMs: 3000 }, { path: 'ai:complete', result: { text: 'Words.' } }]);
      execFileSync(testBackendBinary, ['--toggle-dictation']);
      await hudShown();
      await sleep(1200);
      await shoot(app.bar, `${language}-hud-listening`);
      execFileSync(testBackendBinary, ['--toggle-dictation']);
      await sleep(600);
      await shoot(app.bar, `${language}-hud-transcribing`);
      await barShown();

      backend.script([{ path: 'ai:transcribe', error: 'Model unavailable' }]);
      execFileSync(testBackendBinary, ['--toggle-dictation']);
      await hudShown();
      await sleep(1200);
      execFileSync(testBackendBinary, ['--toggle-dictation']);
      await waitFor(() => app.bar.evaluate(() => document.querySelector('[role="alert"]') !== null), { what: 'HUD error' });
      await sleep(400);
      await shoot(app.bar, `${language}-hud-error`);
      key('Escape');
      await barShown();
    } finally {
      field.stop();
    }
  }
} finally {
  await app.stop();
  await backend.close();
}
