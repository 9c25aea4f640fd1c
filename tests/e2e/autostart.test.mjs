// The start-at-login switch on the Privacy page: it writes and removes the user's autostart entry,
// shows what is on disk, says when the folder cannot be written, and the entry it writes starts
// Parlex without the dashboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, binary, waitFor, sleep, clickNav } from './harness.mjs';
import { desktop } from './driver.mjs';

const loginSwitch = (app, name) =>
  app.main.evaluate((name) => {
    const element = document.querySelector(`[role="switch"][aria-label="${name}"]`);
    return element && { checked: element.getAttribute('aria-checked') === 'true', disabled: element.disabled };
  }, name);
const clickSwitch = (app, name) => app.main.click(`[role="switch"][aria-label="${name}"]`);
const alertText = (app) => app.main.evaluate(() => document.querySelector('[role="alert"]')?.textContent ?? null);

async function onPrivacyPage(options) {
  const app = await Parlex.start(options);
  await app.setStoredSettings({ onboarded: true });
  await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
  await clickNav(app, 'Privacy');
  return app;
}

test('the switch writes the entry, removes it, and shows an entry removed by hand', async () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex-home-'));
  const entry = join(home, '.config', 'autostart', 'parlex.desktop');
  let app = await onPrivacyPage({ home, env: { XDG_CONFIG_HOME: '' } });
  try {
    await waitFor(async () => (await loginSwitch(app, 'Start at login'))?.disabled === false, { what: 'the switch read' });
    assert.equal((await loginSwitch(app, 'Start at login')).checked, false, 'off by default');
    assert.equal(existsSync(join(home, '.config', 'autostart')), false);

    await clickSwitch(app, 'Start at login');
    await waitFor(async () => (await loginSwitch(app, 'Start at login')).checked, { what: 'switched on' });
    const written = readFileSync(entry, 'utf8');
    assert.match(written, new RegExp(`^Exec=${binary} --background$`, 'm'));
    execFileSync('desktop-file-validate', [entry]);

    await clickSwitch(app, 'Start at login');
    await waitFor(async () => !(await loginSwitch(app, 'Start at login')).checked, { what: 'switched off' });
    assert.equal(existsSync(entry), false);

    await clickSwitch(app, 'Start at login');
    await waitFor(() => existsSync(entry), { what: 'the entry again' });
    unlinkSync(entry);
    await clickNav(app, 'Home');
    await clickNav(app, 'Privacy');
    await waitFor(async () => (await loginSwitch(app, 'Start at login'))?.checked === false, { what: 'the removal seen' });

    // What the desktop runs at login: Parlex with the presence bar alone.
    await clickSwitch(app, 'Start at login');
    await waitFor(() => existsSync(entry), { what: 'the entry' });
    const [executable, ...args] = readFileSync(entry, 'utf8').match(/^Exec=(.*)$/m)[1].split(' ');
    await app.stop();
    app = await Parlex.start({ home, executable, args });
    await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'the presence bar', timeout: 15000 });
    await sleep(1500);
    assert.deepEqual(desktop.visibleSizes(), ['168x18']);
  } finally {
    await app.stop();
    rmSync(home, { recursive: true, force: true });
  }
});

test('XDG_CONFIG_HOME is where the entry goes; a folder that cannot be made is said in the interface language', async () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex-home-'));
  const config = join(home, 'elsewhere');
  mkdirSync(config);
  let app = await onPrivacyPage({ home, env: { XDG_CONFIG_HOME: config } });
  try {
    await waitFor(async () => (await loginSwitch(app, 'Start at login'))?.disabled === false, { what: 'the switch read' });
    await clickSwitch(app, 'Start at login');
    await waitFor(() => existsSync(join(config, 'autostart', 'parlex.desktop')), { what: 'the entry under XDG_CONFIG_HOME' });
    assert.equal(existsSync(join(home, '.config', 'autostart')), false);
    await app.stop();

    // A file stands where the autostart folder should be.
    rmSync(join(config, 'autostart'), { recursive: true });
    writeFileSync(join(config, 'autostart'), '');
    app = await Parlex.start({ home, env: { XDG_CONFIG_HOME: config } });
    await app.setStoredSettings({ uiLanguage: 'es' });
    await waitFor(() => app.main.evaluate(() => document.querySelector('nav') !== null), { what: 'the dashboard', timeout: 15000 });
    await clickNav(app, 'Privacidad');
    const name = 'Iniciar al abrir sesión';
    await waitFor(async () => (await loginSwitch(app, name))?.disabled === false, { what: 'the switch read' });
    await clickSwitch(app, name);
    await waitFor(() => alertText(app), { what: 'the failure said' });
    assert.equal(
      await alertText(app),
      `Parlex no pudo cambiar su entrada de inicio ${join(config, 'autostart', 'parlex.desktop')}. Comprueba que puedes escribir en su carpeta.`,
    );
    assert.deepEqual(await loginSwitch(app, name), { checked: false, disabled: false });
    assert.equal(app.proc.exitCode, null);
  } finally {
    await app.stop();
    rmSync(home, { recursive: true, force: true });
  }
});
