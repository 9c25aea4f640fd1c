#!/usr/bin/env node
// Screenshots of the About page's update half in English, French and Spanish: a check under way,
// up to date, failed, and a version to get from the system's package manager.
// Run inside the test session after `make native-with-test-backend`:
//   scripts/test-session run --size 2880x1680 -- node scripts/screens/updates.mjs OUT_DIR
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';

const { startUpdateFeed, FEED_PATH } = await import(join(root, 'tests', 'fixtures', 'update-feed', 'server.mjs'));
const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });

const dir = mkdtempSync(join(tmpdir(), 'parlex-install-'));
const executable = join(dir, 'parlex');
copyFileSync(join(root, 'build', 'parlex-test-backend'), executable);
chmodSync(executable, 0o755);
const marker = join(dir, '.parlex-user-install');
writeFileSync(marker, '');

const feed = await startUpdateFeed(join(root, 'build', 'update-test'));
const offer = (version, download) =>
  feed.route((request, response) => {
    if (request.url === FEED_PATH) {
      response.end(JSON.stringify({ version, platforms: { 'linux-x86_64': { url: feed.url('/dl/parlex-next'), signature: 'x' } } }));
    } else {
      download(response);
    }
  });
const stalled = (response) => {
  response.writeHead(200, { 'content-length': 1 << 20 });
  response.write('x');
};

const app = await Parlex.start({ executable });
try {
  const shoot = (name) => app.main.screenshot({ path: join(out, `${name}.png`) }).then(() => console.log(join(out, `${name}.png`)));
  const press = () =>
    app.main.evaluate(() => {
      const buttons = [...document.querySelectorAll('main button')];
      buttons[buttons.length - 1].click();
    });
  const ended = () => waitFor(() => app.main.evaluate(() => !document.querySelector('main button').disabled), { what: 'check ended', timeout: 60000 });
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ onboarded: true, uiLanguage: language });
    await app.call('open_main_dashboard');
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard', timeout: 15000 });
    await app.main.evaluate(() => document.querySelectorAll('nav button')[7].click());
    await sleep(6000); // the start's background check has run

    writeFileSync(marker, '');
    offer('0.2.0', stalled);
    await press();
    await sleep(1500);
    await shoot(`${language}-about-downloading`);
    await ended();
    await shoot(`${language}-about-error`);

    offer('0.1.1', stalled);
    await press();
    await ended();
    await shoot(`${language}-about-up-to-date`);

    rmSync(marker);
    offer('0.2.0', stalled);
    await press();
    await ended();
    await shoot(`${language}-about-package-managed`);
  }
} finally {
  await app.stop();
  await feed.close();
  rmSync(dir, { recursive: true, force: true });
}
