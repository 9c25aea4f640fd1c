#!/usr/bin/env node
// Screenshots of the Shortcuts page where the desktop portal binds Parlex's shortcuts, in English,
// French and Spanish: the dictation on keys the user chose in the desktop's dialog, the palette
// refused. Run inside the GNOME test session with the global-shortcut portal:
//   scripts/test-session run --wayland gnome-shortcuts --size 1920x1080 -- node scripts/screens/portal.mjs OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { answerPortalBindings } from '../../tests/e2e/gnome.mjs';

const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });

answerPortalBindings(0, ['CTRL+SHIFT+k'], { 'CTRL+SHIFT+space': 'ALT+d' });
const app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
try {
  const shoot = (name) => app.main.screenshot({ path: join(out, `${name}.png`) });
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: true, uiLanguage: language });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
    await app.main.evaluate(() => document.querySelectorAll('nav button')[3].click());
    await waitFor(
      () => app.main.evaluate(() => document.querySelector('[data-testid=desktop-keys]') !== null && document.querySelector('[data-testid=shortcut-notes]') !== null),
      { what: "the desktop's answers", timeout: 20000 },
    );
    await sleep(400);
    await shoot(`${language}-portal-shortcuts`);
  }
} finally {
  await app.stop();
  answerPortalBindings(0);
}
