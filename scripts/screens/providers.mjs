#!/usr/bin/env node
// Screenshots of the Providers page's three AI service states (the backend not running, running
// without a service, connected after a connection check) and of onboarding's AI service step, in
// English, French and Spanish. Parlex is build/parlex, built for the local backend: it starts
// build/parlex-backend on 127.0.0.1:3210, so hold the end-to-end lock. Run inside the test session:
//   flock /tmp/parlex-e2e.lock scripts/test-session run --size 2880x1680 -- node scripts/screens/providers.mjs OUT_DIR
import { appendFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';

const { startFakeOpenAi } = await import(join(root, 'tests', 'fixtures', 'fake-openai', 'server.mjs'));
const out = process.argv[2] ?? '/tmp/parlex-screens';
mkdirSync(out, { recursive: true });
const LANGUAGES = ['en', 'fr', 'es'];
const KEY = 'sk-screens-0000000000000000';

const statusText = (app) => app.main.evaluate(() => document.querySelector('[role="status"]')?.textContent ?? '');
const click = (app, selector) => app.main.evaluate((selector) => document.querySelector(selector).click(), selector);
const shoot = async (app, name) => {
  const file = join(out, `${name}.png`);
  await app.main.screenshot({ path: file });
  console.log(file);
};

/** Shows the Providers page in `language` once the status has settled on `done`. */
async function providers(app, language, done) {
  await app.setStoredSettings({ onboarded: true, uiLanguage: language });
  await waitFor(() => app.main.evaluate(() => document.querySelectorAll('nav button').length === 8), { what: 'the dashboard' });
  await app.main.evaluate(() => document.querySelectorAll('nav button')[2].click());
  await waitFor(async () => done(await statusText(app)), { what: `the status in ${language}`, timeout: 20000 });
  await sleep(600);
}

const home = mkdtempSync(join(tmpdir(), 'parlex-screens-'));
const upstream = await startFakeOpenAi({ apiKey: KEY });
const app = await Parlex.start({ home });
try {
  await app.firstShown();
  for (const language of LANGUAGES) {
    await app.setStoredSettings({ onboarded: false, uiLanguage: language });
    await waitFor(() => app.main.evaluate(() => document.querySelectorAll('section li').length === 4), { what: 'onboarding' });
    await click(app, 'section .mt-6 button');
    await waitFor(async () => (await statusText(app)) !== '' && !(await statusText(app)).endsWith('…'), { what: 'the AI service step' });
    await sleep(600);
    await shoot(app, `onboarding-ai-service-${language}`);
  }
  const settled = (text) => text !== '' && !text.endsWith('…');
  for (const language of LANGUAGES) {
    await providers(app, language, settled);
    await shoot(app, `providers-not-running-${language}`);
  }
  await app.call('start_local_backend');
  await waitFor(async () => (await app.call('get_local_backend')).ok && (await statusText(app)) !== '', { what: 'backend' });
  for (const language of LANGUAGES) {
    await providers(app, language, (text) => text.includes('backend.ini'));
    await shoot(app, `providers-no-service-${language}`);
  }
  await app.setStoredSettings({ onboarded: false, uiLanguage: 'es' });
  await waitFor(() => app.main.evaluate(() => document.querySelectorAll('section li').length === 4), { what: 'onboarding' });
  await click(app, 'section .mt-6 button');
  await waitFor(async () => (await statusText(app)).includes('backend.ini'), { what: 'the AI service step' });
  await sleep(600);
  await shoot(app, 'onboarding-ai-service-no-service-es');
  appendFileSync(join(home, '.config', 'parlex', 'backend.ini'), `api_key = ${KEY}\nbase_url = ${upstream.url}\n`);
  for (const language of LANGUAGES) {
    await providers(app, language, (text) => text.includes('whisper-1'));
    upstream.script({ kind: 'chat', content: 'OK' });
    await click(app, 'main section button');
    await sleep(1500);
    await shoot(app, `providers-connected-${language}`);
  }
} finally {
  await app.stop();
  // The backend outlives Parlex: end the one this script caused, found by its home.
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0').includes(`HOME=${home}`)) process.kill(Number(pid), 'SIGTERM');
    } catch {}
  }
  await upstream.close();
  await sleep(500);
  rmSync(home, { recursive: true, force: true });
}
