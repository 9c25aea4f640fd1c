#!/usr/bin/env node
// Screenshots of the Shortcuts and Commands pages in English, French and Spanish: a recorder
// recording, a binding that another program holds, a refused key, an open custom command with
// warnings, an edited built-in and the Undo line of a deletion. Run inside the test session:
//   scripts/test-session run --size 2880x1680 -- node scripts/screens/shortcuts.mjs OUT_DIR
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';

const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });
const key = (...keys) => desktop.pressKeys(keys, { clearModifiers: true });

// Another program holds Ctrl+Shift+Space, the dictation default.
const holder = spawn('/usr/bin/python3', [join(root, 'tests', 'fixtures', 'grab_key.py')], { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((resolve) => holder.stdout.once('data', resolve));

const custom = {
  id: 'custom.1700000000000',
  name: 'Friendlier',
  description: '',
  prompt: 'Make {{Selected_Text}} friendlier in a {{tone}} tone, {{selected_text',
  tone: 'natural',
  outputMode: 'replace',
  builtin: false,
  icon: 'sparkles',
};
const app = await Parlex.start();
try {
  const shoot = (name) => app.main.screenshot({ path: join(out, `${name}.png`) });
  const click = (selector) => app.main.evaluate((s) => document.querySelector(s).click(), selector);
  const clickText = (text) =>
    app.main.evaluate((text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text).click(), text);
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({
      onboarded: true,
      uiLanguage: language,
      customCommands: [custom],
      builtinOverrides: { 'builtin.summarize': { outputMode: 'replace' } },
      hotkeys: [
        { id: 'hk_dictation', accelerator: 'CmdOrCtrl+Shift+Space', action: 'dictation_toggle', enabled: true },
        { id: 'hk_palette', accelerator: 'CmdOrCtrl+Shift+K', action: 'command_palette', enabled: true },
        { id: 'hk_cmd_polish', accelerator: 'CmdOrCtrl+Shift+P', action: 'command', commandId: 'builtin.polish', enabled: true },
        { id: 'hk_cmd_grammar', accelerator: 'CmdOrCtrl+Shift+G', action: 'command', commandId: 'builtin.fix_grammar', enabled: true },
        { id: 'hk_cmd_custom', accelerator: 'Super+Alt+F', action: 'command', commandId: custom.id, enabled: true },
      ],
    });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
    await app.main.evaluate(() => document.querySelectorAll('nav button')[3].click());
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=shortcut-notes]') !== null), { what: 'the taken shortcut' });
    await sleep(500);
    await shoot(`${language}-shortcuts`);
    await click('[data-testid=shortcut-row-command_palette] [aria-pressed]');
    await sleep(300);
    desktop.keyDown('ctrl', 'shift');
    await sleep(300);
    await shoot(`${language}-shortcuts-recording`);
    desktop.keyUp('shift', 'ctrl');
    key('shift+1');
    await sleep(400);
    await shoot(`${language}-shortcuts-refused`);
    key('Escape');

    await app.main.evaluate(() => document.querySelectorAll('nav button')[4].click());
    await sleep(400);
    await click(`[data-command-id="${custom.id}"] [aria-expanded]`);
    await click('[data-command-id="builtin.summarize"] [aria-expanded]');
    await sleep(500);
    await shoot(`${language}-commands`);
    await app.main.evaluate(() => document.querySelector('main').scrollTo(0, 10_000));
    await sleep(300);
    await shoot(`${language}-commands-builtin`);
    await app.main.evaluate(() => document.querySelector('main').scrollTo(0, 0));
    await clickText({ en: 'Delete', fr: 'Supprimer', es: 'Eliminar' }[language]);
    await sleep(400);
    await shoot(`${language}-commands-deleted`);
  }
} finally {
  await app.stop();
  holder.kill();
}
