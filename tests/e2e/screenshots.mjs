// Screenshots of every dashboard page and of onboarding in each interface language, for a person to
// look at: node screenshots.mjs OUTPUT_DIR (inside scripts/test-session; QT_SCALE_FACTOR may be set).
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, waitFor, sleep } from './harness.mjs';

const out = process.argv[2] ?? 'screenshots';
mkdirSync(out, { recursive: true });
const TABS = ['home', 'permissions', 'providers', 'shortcuts', 'commands', 'dictionary', 'privacy', 'about'];

const app = await Parlex.start();
try {
  const shoot = (name) => app.main.screenshot({ path: join(out, `${name}.png`) });
  await waitFor(() => app.main.evaluate(() => document.querySelector('[aria-label="Welcome to Parlex"]') !== null), { what: 'onboarding' });
  await sleep(1500);
  await shoot('en-onboarding');
  await app.main.evaluate(() => {
    const entries = ['Send the quarterly figures to Dana before Friday.', 'Kubernetes rollout notes: canary first, then the rest.']
      .map((text, i) => ({ id: String(i), text, at: Date.now() - i * 3600_000, appIdentifier: i ? '/usr/bin/gedit' : '/usr/bin/xterm' }));
    localStorage.setItem('parlex-history-v1', JSON.stringify({ enabled: true, entries }));
  });
  await app.setStoredSettings({ onboarded: true, dictionary: ['Parlex', 'Kubernetes', 'Velora'] });
  for (const language of ['en', 'fr', 'es']) {
    await app.setStoredSettings({ uiLanguage: language });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'dashboard' });
    for (const [index, tab] of TABS.entries()) {
      await app.main.evaluate((i) => document.querySelectorAll('nav button')[i].click(), index);
      await sleep(700);
      await shoot(`${language}-${tab}`);
    }
    await app.main.evaluate(() => document.querySelectorAll('nav button')[0].click());
    await sleep(500);
    await app.main.evaluate(() => document.querySelector('main').scrollTo(0, 10_000));
    await sleep(300);
    await shoot(`${language}-home-history`);
  }
  await app.setStoredSettings({ onboarded: false });
  for (const language of ['fr', 'es']) {
    await app.setStoredSettings({ uiLanguage: language });
    await sleep(1500);
    await shoot(`${language}-onboarding`);
  }
} finally {
  await app.stop();
}
