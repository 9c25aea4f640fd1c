#!/usr/bin/env node
// Screenshots of the Shortcuts, Commands and Permissions pages on Sway, in English, French and
// Spanish: the dictation's lines already in Sway's configuration file and the palette's to add, and
// a command's own line. Run inside the
// Sway test session (OUT_DIR must be writable by the session's user):
//   scripts/test-session run --wayland sway --size 1920x1080 -- node scripts/screens/sway.mjs OUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, waitFor, sleep } from '../../tests/e2e/harness.mjs';

const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });

const app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
try {
  const shoot = (name) => app.main.screenshot({ path: join(out, `${name}.png`) });
  const nav = (index) => app.main.evaluate((index) => document.querySelectorAll('nav button')[index].click(), index);
  const { ok: dictation } = await app.call('get_desktop_shortcut_lines', { action: 'toggle-dictation', accelerator: 'CmdOrCtrl+Shift+Space' });
  const config = join(process.env.XDG_CONFIG_HOME, 'sway');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'config'), `${dictation.lines.join('\n')}\n`);
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: true, uiLanguage: language });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
    await nav(3);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=desktop-shortcut-palette] pre') !== null), {
      what: "the palette's lines",
    });
    await sleep(400);
    await shoot(`${language}-sway-shortcuts`);
    await nav(4);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-command-id="builtin.fix_grammar"] [aria-expanded]') !== null), {
      what: 'the commands',
    });
    await app.main.evaluate(() => document.querySelector('[data-command-id="builtin.fix_grammar"] [aria-expanded]').click());
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=desktop-shortcut-run-command] pre') !== null), {
      what: "the command's line",
    });
    await app.main.evaluate(() => document.querySelector('[data-testid=desktop-shortcut-run-command]').scrollIntoView({ block: 'center' }));
    await sleep(400);
    await shoot(`${language}-sway-commands`);
    await nav(1);
    await sleep(800);
    await shoot(`${language}-sway-permissions`);
  }
} finally {
  await app.stop();
}
