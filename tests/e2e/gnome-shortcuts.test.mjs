// Parlex's keys in GNOME's own keyboard settings, from the Shortcuts page on GNOME's Wayland session:
// the button adds a custom shortcut running this Parlex with the binding's keys, and removing it
// removes Parlex's alone; the user's own custom shortcuts stay as they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { Parlex, binary, clickButton, clickNav, waitFor } from './harness.mjs';
import { onGnomeWayland } from './gnome.mjs';

const skip = !onGnomeWayland() && 'needs scripts/test-session --wayland gnome';

const LIST = 'org.gnome.settings-daemon.plugins.media-keys';
const ENTRY = 'org.gnome.settings-daemon.plugins.media-keys.custom-keybinding';
const FOLDER = '/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings';
const USERS = `${FOLDER}/custom0/`;
const OURS = `${FOLDER}/parlex-toggle-dictation/`;

const gsettings = (...args) => execFileSync('gsettings', args, { encoding: 'utf8' }).trim();
const entry = (path) => Object.fromEntries(['name', 'command', 'binding'].map((key) => [key, gsettings('get', `${ENTRY}:${path}`, key)]));
const listed = () => gsettings('get', LIST, 'custom-keybindings');

const panelText = (app, action) =>
  app.main.evaluate((action) => document.querySelector(`[data-testid="desktop-shortcut-${action}"]`)?.innerText ?? null, action);

test("the Shortcuts page adds and removes Parlex's custom shortcut in GNOME's settings, keeping the user's", { skip }, async () => {
  gsettings('set', LIST, 'custom-keybindings', `['${USERS}']`);
  gsettings('set', `${ENTRY}:${USERS}`, 'name', 'Terminal');
  gsettings('set', `${ENTRY}:${USERS}`, 'command', 'xterm');
  gsettings('set', `${ENTRY}:${USERS}`, 'binding', '<Super>t');
  const users = entry(USERS);

  // The session's runtime folder is where the settings service says what changed.
  const app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
  try {
    await app.setStoredSettings({ onboarded: true });
    await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
    await clickNav(app, 'Shortcuts');
    await waitFor(async () => (await panelText(app, 'toggle-dictation'))?.includes("Add to GNOME's keyboard shortcuts"), {
      what: 'the button to add the dictation shortcut',
    });

    await clickButton(app.main, "Add to GNOME's keyboard shortcuts");
    await waitFor(async () => (await panelText(app, 'toggle-dictation'))?.includes('GNOME runs Parlex when you press these keys.'), {
      what: 'the shortcut added',
    });
    assert.equal(listed(), `['${USERS}', '${OURS}']`);
    assert.deepEqual(entry(OURS), {
      name: "'Parlex: Dictation'",
      command: `'${binary} --toggle-dictation'`,
      binding: "'<Control><Shift>space'",
    });
    assert.deepEqual(entry(USERS), users);

    // Changed by hand in GNOME's settings: the page offers these keys again.
    gsettings('set', `${ENTRY}:${OURS}`, 'binding', '<Super>d');
    await clickNav(app, 'Permissions');
    await clickNav(app, 'Shortcuts');
    await waitFor(async () => (await panelText(app, 'toggle-dictation'))?.includes("Use these keys in GNOME's keyboard shortcuts"), {
      what: 'the entry on other keys',
    });

    await clickButton(app.main, "Remove from GNOME's keyboard shortcuts");
    await waitFor(async () => (await panelText(app, 'toggle-dictation'))?.includes("Add to GNOME's keyboard shortcuts"), {
      what: 'the shortcut removed',
    });
    assert.equal(listed(), `['${USERS}']`);
    assert.deepEqual(entry(USERS), users);
    assert.deepEqual(entry(OURS), { name: "''", command: "''", binding: "''" }, "Parlex's entry leaves nothing behind");
  } finally {
    await app.stop();
    gsettings('reset', LIST, 'custom-keybindings');
  }
});

test("a command's own shortcut gets its own entry from the Commands page, running the command by its id", { skip }, async () => {
  const command = `${FOLDER}/parlex-run-builtin-fix_grammar/`;
  const app = await Parlex.start({ env: { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } });
  try {
    await app.setStoredSettings({ onboarded: true });
    await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
    await clickNav(app, 'Commands');
    await app.main.evaluate(() => document.querySelector('[data-command-id="builtin.fix_grammar"] [aria-expanded]').click());
    await waitFor(async () => (await panelText(app, 'run-command'))?.includes("Add to GNOME's keyboard shortcuts"), {
      what: "the button to add the command's shortcut",
    });
    await clickButton(app.main, "Add to GNOME's keyboard shortcuts");
    await waitFor(async () => (await panelText(app, 'run-command'))?.includes('GNOME runs Parlex when you press these keys.'), {
      what: "the command's shortcut added",
    });
    assert.equal(listed(), `['${command}']`);
    assert.deepEqual(entry(command), {
      name: "'Parlex: Fix grammar'",
      command: `'${binary} --run-command builtin.fix_grammar'`,
      binding: "'<Control><Shift>g'",
    });
    await clickButton(app.main, "Remove from GNOME's keyboard shortcuts");
    await waitFor(() => listed() === '@as []', { what: "the command's shortcut removed" });
  } finally {
    await app.stop();
    gsettings('reset', LIST, 'custom-keybindings');
  }
});
