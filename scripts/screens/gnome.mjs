#!/usr/bin/env node
// Screenshots of what the pages say on GNOME's Wayland session, in English, French and Spanish: the
// Shortcuts page with the dictation's GNOME keyboard shortcut added and the palette's to add, a
// command's own entry on the Commands page, the Permissions page and the onboarding's list. Run
// inside the GNOME test session:
//   scripts/test-session run --wayland gnome --size 1920x1080 -- node scripts/screens/gnome.mjs OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, waitFor, sleep } from '../../tests/e2e/harness.mjs';

const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });

const app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
try {
  const shoot = (name) => app.main.screenshot({ path: join(out, `${name}.png`) });
  const nav = (index) => app.main.evaluate((index) => document.querySelectorAll('nav button')[index].click(), index);
  await app.call('add_desktop_shortcut', { action: 'toggle-dictation', accelerator: 'CmdOrCtrl+Shift+Space', name: 'Parlex: Dictation' });
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: true, uiLanguage: language });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
    await nav(3);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=desktop-shortcut-palette] button') !== null), {
      what: 'the GNOME shortcut buttons',
    });
    await sleep(400);
    await shoot(`${language}-gnome-shortcuts`);
    await nav(4);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-command-id="builtin.fix_grammar"] [aria-expanded]') !== null), {
      what: 'the commands',
    });
    await app.main.evaluate(() => document.querySelector('[data-command-id="builtin.fix_grammar"] [aria-expanded]').click());
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=desktop-shortcut-run-command] button') !== null), {
      what: "the command's GNOME shortcut button",
    });
    await app.main.evaluate(() => document.querySelector('[data-testid=desktop-shortcut-run-command]').scrollIntoView({ block: 'center' }));
    await sleep(400);
    await shoot(`${language}-gnome-commands`);
    await nav(1);
    await sleep(800);
    await shoot(`${language}-gnome-permissions`);
    await app.setStoredSettings({ onboarded: false, surface: 'onboarding', uiLanguage: language });
    await sleep(1500);
    await shoot(`${language}-gnome-onboarding`);
  }
} finally {
  await app.call('remove_desktop_shortcut', { action: 'toggle-dictation' }).catch(() => undefined);
  await app.stop();
}
