#!/usr/bin/env node
// Screenshots of the Shortcuts and Permissions pages on KDE Plasma's Wayland session, in English,
// French and Spanish. Run inside the KDE test session:
//   scripts/test-session run --wayland kde --size 1920x1080 -- node scripts/screens/kde.mjs OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, waitFor, sleep } from '../../tests/e2e/harness.mjs';

const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });

const app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
try {
  const shoot = (name) => app.main.screenshot({ path: join(out, `${name}.png`) });
  const nav = (index) => app.main.evaluate((index) => document.querySelectorAll('nav button')[index].click(), index);
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: true, uiLanguage: language });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
    await nav(3);
    await sleep(800);
    await shoot(`${language}-kde-shortcuts`);
    await nav(1);
    await sleep(800);
    await shoot(`${language}-kde-permissions`);
  }
} finally {
  await app.stop();
}
