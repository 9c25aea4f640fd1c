// The first start: the permissions the features need, checked on this desktop, the way on through
// the AI service step to the dashboard, and onboarding never coming back once finished; the
// microphone test with a silent microphone; and stored settings that make no sense.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, waitFor, sleep, microphone, pageText, currentNav, clickNav } from './harness.mjs';
import { desktop } from './driver.mjs';
import { silentWav } from './audio.mjs';

const button = (app, name) =>
  app.main.evaluate((name) => {
    const found = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === name);
    return found ? { disabled: found.disabled } : null;
  }, name);
const clickButton = (app, name, within = 'body') =>
  app.main.evaluate((name, within) => {
    [...document.querySelector(within).querySelectorAll('button')].find((b) => b.textContent.trim() === name).click();
  }, name, within);

/** Each onboarding row: its title, its tag and what it offers on the right. */
const onboardingRows = (app) =>
  app.main.evaluate(() =>
    [...document.querySelectorAll('[aria-label="Welcome to Parlex"] li')].map((row) => ({
      title: row.getAttribute('aria-label'),
      tag: row.querySelector('span').textContent,
      right: row.lastElementChild.textContent,
    })),
  );

/** Leaves onboarding's AI service step, which shows that no backend runs for this Parlex. */
async function skipAiServiceStep(app) {
  const status = () => app.main.evaluate(() => document.querySelector('[aria-label="Connect an AI service"] [role="status"]')?.textContent);
  await waitFor(async () => (await status()) === 'The backend is not running', { what: 'the AI service step' }).catch(async (error) => {
    error.message += ` (the step says: ${await status()})`;
    throw error;
  });
  assert.deepEqual(await button(app, 'Done'), { disabled: true });
  await clickButton(app, 'Skip this step');
}

test('first start without a microphone: rows in order, Get started held back, Skip and the AI service step finish onboarding for good', async () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex-home-'));
  let app = await Parlex.start({ home });
  try {
    await waitFor(async () => (await onboardingRows(app)).length === 4, { what: 'onboarding', timeout: 15000 });
    await waitFor(async () => (await onboardingRows(app))[0].right === 'Granted', { what: 'statuses read' });
    assert.deepEqual(await onboardingRows(app), [
      { title: 'Accessibility', tag: 'Required', right: 'Granted' },
      { title: 'Global shortcuts', tag: 'Required', right: 'Granted' },
      { title: 'Microphone', tag: 'Required', right: 'Grant' },
      { title: 'Notifications', tag: 'Optional', right: 'Grant' },
    ]);
    assert.match(await pageText(app), /No microphone was found\. Connect one/);
    assert.deepEqual(await button(app, 'Get started'), { disabled: true });

    await clickButton(app, 'Grant', '[aria-label="Notifications"]');
    await waitFor(async () => (await onboardingRows(app))[3].right === 'Granted', { what: 'notifications granted' });
    await clickButton(app, 'Grant', '[aria-label="Microphone"]');
    await sleep(1200);
    assert.equal((await onboardingRows(app))[2].right, 'Grant', 'no device, no microphone');
    assert.deepEqual(await button(app, 'Get started'), { disabled: true });

    await clickButton(app, 'Skip for now');
    await skipAiServiceStep(app);
    await waitFor(async () => (await currentNav(app)) === 'Home', { what: 'the dashboard' });
    await app.stop();

    app = await Parlex.start({ home });
    await waitFor(async () => (await currentNav(app)) === 'Home', { what: 'the dashboard at the next start', timeout: 15000 });
    assert.equal(await app.main.evaluate(() => document.querySelector('[aria-label="Welcome to Parlex"] li')), null);
  } finally {
    await app.stop();
    rmSync(home, { recursive: true, force: true });
  }
});

test('with every required permission there, Get started leads on; a silent microphone tests "silent" and is released', async () => {
  const app = await Parlex.start({ env: microphone(silentWav()) });
  try {
    await waitFor(async () => (await button(app, 'Get started'))?.disabled === false, { what: 'Get started enabled', timeout: 15000 });
    assert.equal((await onboardingRows(app))[3].right, 'Grant', 'notifications stay optional');
    await clickButton(app, 'Get started');
    await skipAiServiceStep(app);
    await waitFor(async () => (await currentNav(app)) === 'Home', { what: 'the dashboard' });
    assert.equal(await app.main.evaluate(() => JSON.parse(localStorage.getItem('orvik-app-v1')).state.onboarded), true);

    await clickNav(app, 'Permissions');
    await app.main.evaluate(() => {
      window.__micStreams = [];
      const open = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = async (constraints) => {
        const stream = await open(constraints);
        window.__micStreams.push(stream);
        return stream;
      };
    });
    await clickButton(app, 'Test');
    await waitFor(async () => (await pageText(app)).includes('Listening…'), { what: 'listening' });
    await waitFor(async () => (await pageText(app)).includes('No input detected'), { what: 'silent', timeout: 10000 });
    const live = await app.main.evaluate(() => window.__micStreams.flatMap((s) => s.getTracks()).filter((t) => t.readyState === 'live').length);
    assert.equal(live, 0);
    assert.equal(await app.main.evaluate(() => window.__micStreams.length), 1);
  } finally {
    await app.stop();
  }
});

test('stored settings of the wrong types, an unknown language and a huge dictionary: every page renders, nothing is lost', async () => {
  const app = await Parlex.start();
  try {
    const long = 'x'.repeat(10000);
    const dictionary = [...Array.from({ length: 4999 }, (_, i) => `term ${i}`), long];
    await app.setStoredSettings({
      onboarded: true,
      uiLanguage: 'tlh-KL',
      providers: { language: 'xx', defaultTone: 42, polishDictation: 'yes', emailSignature: ['Bob'] },
      privacy: { cloudSyncEnabled: 'on' },
      dictionary,
      hotkeys: [null, 7, { id: 'hk_dictation', action: 'dictation_toggle', accelerator: 5, enabled: true }],
    });
    await waitFor(async () => (await currentNav(app)) === 'Home', { what: 'English dashboard', timeout: 15000 });
    for (const label of ['Permissions', 'Providers', 'Shortcuts', 'Commands', 'Dictionary', 'Privacy', 'About', 'Home']) {
      await clickNav(app, label);
      await waitFor(async () => (await currentNav(app)) === label, { what: `${label} page` });
    }
    await clickNav(app, 'Providers');
    assert.equal(await app.main.$eval('input', (el) => el.value), 'natural');
    assert.match(await pageText(app), /Auto-detect/);
    await clickNav(app, 'Dictionary');
    assert.equal(await app.main.evaluate(() => document.querySelectorAll('ul[aria-label="Dictionary"] li').length), 5000);
    const state = await app.main.evaluate(() => JSON.parse(localStorage.getItem('orvik-app-v1')).state);
    assert.equal(state.dictionary.length, 5000);
    assert.equal(state.dictionary[4999], long);
    assert.equal(app.proc.exitCode, null);
  } finally {
    await app.stop();
  }
});

for (const [lang, title] of [['es_ES.UTF-8', 'Te damos la bienvenida a Parlex'], ['de_DE.UTF-8', 'Welcome to Parlex']]) {
  test(`a first start in a session whose locale is ${lang} speaks its language where it can`, async () => {
    const app = await Parlex.start({ env: { LANG: lang, LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '' } });
    try {
      await waitFor(() => app.main.evaluate((title) => document.querySelector(`[aria-label="${title}"]`) !== null, title), {
        what: `onboarding titled "${title}"`,
        timeout: 15000,
      });
    } finally {
      await app.stop();
    }
  });
}
