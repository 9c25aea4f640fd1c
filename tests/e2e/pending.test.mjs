// A dictation whose transcription fails keeps its recording on disk, private to the user, and
// "Try again" sends it once the backend answers again: from the HUD into the field in front, and
// after Parlex was killed, from the list on Home.
import { test, before, after, beforeEach, describe } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, microphone, notifications, pageText, currentNav, clickNav,
  shortcutRegistered,
} from './harness.mjs';
import { desktop } from './driver.mjs';
import { clipboardRead, gtkField } from './desktop.mjs';
import { speechLikeWav } from './audio.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));

const press = () => desktop.keyDown('ctrl+shift+space');
const release = () => desktop.keyUp('space', 'shift', 'ctrl');
const lastState = async (states) => (await states()).at(-1);
const keptNote = 'Your recording is kept: choose Try again once the service is back.';

const pendingFolder = (home) => join(home, 'data', 'parlex', 'pending');
const keptFiles = (home) => {
  try {
    return readdirSync(pendingFolder(home)).map((name) => join(pendingFolder(home), name));
  } catch {
    return [];
  }
};
const mode = (path) => statSync(path).mode & 0o777;

async function startParlex(home) {
  const app = await Parlex.start({ executable: testBackendBinary, env: microphone(speechLikeWav()), home });
  await waitFor(() => shortcutRegistered(app, 'CmdOrCtrl+Shift+K'), { what: 'shortcuts registered', timeout: 15000 });
  return app;
}

const clickButton = (page, label) =>
  page.evaluate((label) => {
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
    if (!button) throw new Error(`no button ${label}`);
    button.click();
  }, label);

/** Dictates into a GTK field with the backend failing; resolves once the HUD shows the failure. */
async function failedDictation(app, backend, home) {
  backend.script([{ path: 'ai:transcribe', httpStatus: 500, body: 'upstream down' }]);
  const states = await app.recordEvents(app.bar, 'dictation-state');
  const field = await gtkField({ text: 'Before: ' });
  try {
    press();
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'dictation HUD' });
    await sleep(1500);
    release();
    await waitFor(async () => (await lastState(states))?.retry === true, { what: 'the failure with Try again', timeout: 15000 });
    const files = keptFiles(home);
    assert.equal(files.length, 1, `one kept recording: ${files}`);
    assert.match(files[0], /\/\d+-[0-9a-f]{8}\.rec$/);
    assert.equal(mode(files[0]), 0o600);
    assert.equal(mode(pendingFolder(home)), 0o700);
    return { field, states };
  } catch (error) {
    field.stop();
    throw error;
  }
}

describe('with the fake backend failing, then answering again', () => {
  let backend;
  let home;
  const calls = (path) => backend.requests().filter((r) => r.path === path);

  before(async () => {
    backend = await startFakeBackend({ port: testBackendPort });
  });
  after(async () => backend?.close());
  beforeEach(() => {
    backend.reset();
    home = mkdtempSync(join(tmpdir(), 'parlex-pending-'));
  });

  test('"Try again" in the HUD types the text at the caret of the field in front and deletes the recording', async () => {
    const app = await startParlex(home);
    let field;
    try {
      ({ field } = await failedDictation(app, backend, home));
      const buttons = await app.bar.evaluate(() => [...document.querySelectorAll('button')].map((b) => b.textContent));
      assert.deepEqual(buttons, ['Try again', 'Dismiss']);
      await waitFor(() => notifications(app).some((n) => n.summary === 'Dictation failed' && n.body.endsWith(keptNote)), {
        what: 'the failure notification saying the recording is kept',
      });

      backend.script([{ path: 'ai:transcribe', result: { text: 'hello again' } }, { path: 'ai:complete', result: { text: 'Hello again.' } }]);
      await clickButton(app.bar, 'Try again');
      await waitFor(() => field.state().text === 'Before: Hello again.', { what: 'the text sent again', timeout: 15000 });
      await waitFor(() => keptFiles(home).length === 0, { what: 'the recording deleted' });
      const [failed, retried] = calls('ai:transcribe');
      assert.equal(retried.args.audio, failed.args.audio, 'the same recording is sent again');
      await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'presence bar' });
    } finally {
      field?.stop();
      await app.stop();
      rmSync(home, { recursive: true, force: true });
    }
  });

  test('killed between the failure and the retry, Parlex lists the recording on Home after a restart and sends it from there', async () => {
    let app = await startParlex(home);
    let field;
    try {
      ({ field } = await failedDictation(app, backend, home));
      field.stop();
      field = null;
      app.proc.kill('SIGKILL');
      await app.exited;
      await app.stop();

      app = await startParlex(home);
      await app.setStoredSettings({ onboarded: true });
      await waitFor(() => currentNav(app), { what: 'the dashboard', timeout: 15000 });
      await waitFor(async () => /Not sent yet[\s\S]*Recording of 0:0\d[\s\S]*Recent dictations/i.test(await pageText(app)), {
        what: 'the kept recording on Home',
      });
      assert.equal(keptFiles(home).length, 1);

      // Parlex itself is in front: the text goes to the clipboard, and a notification says so.
      backend.script([{ path: 'ai:transcribe', result: { text: 'after the kill' } }, { path: 'ai:complete', result: { text: 'After the kill.' } }]);
      await clickButton(app.main, 'Try again');
      await waitFor(() => clipboardRead('UTF8_STRING')?.toString() === 'After the kill.', { what: 'the text copied', timeout: 15000 });
      await waitFor(() => notifications(app).some((n) => n.summary === 'Copied'), { what: 'the copy notification' });
      await waitFor(() => keptFiles(home).length === 0, { what: 'the recording deleted' });
      await waitFor(async () => !/Not sent yet/i.test(await pageText(app)), { what: 'the list emptied' });
      assert.match(await pageText(app), /After the kill\./);
    } finally {
      field?.stop();
      await app.stop();
      rmSync(home, { recursive: true, force: true });
    }
  });

  test('switching the dictation history off on the Privacy page deletes the kept recordings', async () => {
    const app = await startParlex(home);
    let field;
    try {
      ({ field } = await failedDictation(app, backend, home));
      field.stop();
      field = null;
      await app.setStoredSettings({ onboarded: true });
      await waitFor(() => currentNav(app), { what: 'the dashboard', timeout: 15000 });
      await clickNav(app, 'Privacy');
      const historySwitch = await app.main.waitForSelector('::-p-aria([name="Keep dictation history"][role="switch"])');
      await historySwitch.evaluate((element) => element.click());
      await waitFor(() => keptFiles(home).length === 0, { what: 'the recordings deleted' });
    } finally {
      field?.stop();
      await app.stop();
      rmSync(home, { recursive: true, force: true });
    }
  });
});
