// Parlex's own windows for keyboard and screen-reader users, on the real binary: axe-core finds no
// serious or critical fault on onboarding, the dashboard's pages, the palette and the HUD's states; a
// user with only a keyboard walks the dashboard, dictates, stops, dismisses and opens the palette with
// the focus always somewhere named; and AT-SPI shows the dashboard's controls with their names.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, shortcutRegistered, microphone } from './harness.mjs';
import { desktop } from './driver.mjs';
import { gtkField } from './desktop.mjs';
import { speechLikeWav } from './audio.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const key = (...keys) => desktop.pressKeys(keys, { clearModifiers: true });
const collapsed = () => waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'the presence bar alone' });
const NAVIGATION = ['Home', 'Permissions', 'Providers', 'Shortcuts', 'Commands', 'Dictionary', 'Privacy', 'About'];

/** True once nothing that holds text is fading in or out: axe reads a half-faded surface's colours as
 * washed out. Looping animations and the level meter's text-less shapes never settle and do not count. */
const settled = () => {
  const holdsText = (element) => Boolean(element?.textContent?.trim());
  const fading = document
    .getAnimations()
    .some((a) => a.playState === 'running' && a.effect?.getTiming().iterations !== Infinity && holdsText(a.effect?.target));
  const halfShown = [...document.querySelectorAll('[style*="opacity"]')].some((element) => {
    const opacity = Number(getComputedStyle(element).opacity);
    return opacity > 0 && opacity < 1 && holdsText(element);
  });
  return !fading && !halfShown;
};

/** The serious and critical faults axe-core finds in the page once it is still, one line each. */
async function seriousFaults(page) {
  await waitFor(() => page.evaluate(settled), { what: 'the fades finished' });
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations);
  return violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')} — ${n.failureSummary.replace(/\s+/g, ' ')}`));
}

/** The focused element as assistive technology names it, or "body" when the focus is lost. */
async function focusOf(page) {
  const element = await page.evaluateHandle(() => document.activeElement);
  const lost = await page.evaluate((el) => el === null || el === document.body, element);
  if (process.env.DEBUG_FOCUS) console.log('focus', await page.evaluate((el) => `${el?.tagName} ${document.hasFocus()} ${document.body.innerText.slice(0, 80)}`, element));
  if (lost) return 'body';
  const node = await page.accessibility.snapshot({ root: element, interestingOnly: false });
  return `${node?.role}: ${node?.name ?? ''}`;
}

/** Waits for the focus on `expected`: a role and name, or a pattern of them. */
const focusIs = (page, expected, what = String(expected)) =>
  waitFor(async () => {
    const focus = await focusOf(page);
    return typeof expected === 'string' ? focus === expected : expected.test(focus);
  }, { what: `focus on ${what}` }).catch(async (error) => {
    throw new Error(`${error.message}; the focus is on ${await focusOf(page)}`);
  });

const mainWindow = () => waitFor(() => desktop.parlexWindows().find((id) => desktop.geometry(id).width > 300), { what: 'main window' });

async function openDashboard(app) {
  await app.call('open_main_dashboard');
  const main = Number(await mainWindow());
  await waitFor(() => desktop.activeWindow() === main, { what: 'dashboard focused' });
  await waitFor(() => app.main.evaluate(() => document.querySelector('nav [aria-current="page"]') !== null), { what: 'dashboard drawn' });
  await sleep(500);
}

/** Shows `page` with Enter on its navigation entry, then Tabs past the entries after it to the page's first control. */
async function enterPage(app, page) {
  await app.main.evaluate((page) => [...document.querySelectorAll('nav button')].find((b) => b.textContent === page).focus(), page);
  key('Return');
  await waitFor(() => app.main.evaluate((page) => document.querySelector('nav [aria-current="page"]')?.textContent === page, page), { what: `${page} shown` });
  // The entries after it, then the page's scrolling region, then its first control.
  for (let entry = NAVIGATION.indexOf(page); entry <= NAVIGATION.length; entry += 1) key('Tab');
}

/** What AT-SPI shows of Parlex: every object with its role and name, depth first. */
const atspiTree = () => JSON.parse(execFileSync('/usr/bin/python3', [join(root, 'tests', 'e2e', 'atspi_tree.py'), 'Parlex'], { encoding: 'utf8' }));

describe('onboarding', () => {
  let app;
  before(async () => {
    app = await Parlex.start({ executable: testBackendBinary });
    await app.firstShown();
  });
  after(() => app?.stop());

  test('opens with the focus on its first control and has no serious fault', async () => {
    await waitFor(() => app.main.evaluate(() => document.querySelector('section h1') !== null), { what: 'onboarding drawn' });
    await focusIs(app.main, 'button: Grant');
    assert.deepEqual(await seriousFaults(app.main), []);
  });
});

describe('with the fake backend and a voice at the microphone', () => {
  let backend;
  let app;
  let field;
  const calls = (path) => backend.requests().filter((r) => r.path === path);

  before(async () => {
    backend = await startFakeBackend({ port: testBackendPort });
    app = await Parlex.start({ executable: testBackendBinary, env: microphone(speechLikeWav()) });
    await app.firstShown();
    await app.setStoredSettings({ onboarded: true, uiLanguage: 'en' });
    await waitFor(() => shortcutRegistered(app, 'CmdOrCtrl+Shift+K'), { what: 'shortcuts registered', timeout: 15000 });
    field = await gtkField({ title: 'user field' });
  });
  after(async () => {
    field?.stop();
    await app?.stop();
    await backend?.close();
  });

  test('each dashboard page: no serious fault, and Tab walks the navigation, the page, then its controls in order, each named', async () => {
    await openDashboard(app);
    await focusIs(app.main, 'button: Home');
    for (const [index, page] of NAVIGATION.entries()) {
      await app.main.evaluate((page) => [...document.querySelectorAll('nav button')].find((b) => b.textContent === page).focus(), page);
      key('Return');
      await waitFor(() => app.main.evaluate((page) => document.querySelector('nav [aria-current="page"]')?.textContent === page, page), { what: `${page} shown` });
      await focusIs(app.main, `button: ${page}`, `${page} in the navigation after Enter`);
      assert.deepEqual(await seriousFaults(app.main), [], `axe on ${page}`);

      for (const next of NAVIGATION.slice(index + 1)) {
        key('Tab');
        await focusIs(app.main, `button: ${next}`);
      }
      key('Tab');
      await focusIs(app.main, `main: ${page}`, `the ${page} page`);
      const controls = await app.main.evaluate(() =>
        [...document.querySelectorAll('main button, main input, main textarea, main [tabindex="0"]')].filter((c) => !c.disabled).length);
      for (let control = 0; control < controls; control += 1) {
        key('Tab');
        await waitFor(() => app.main.evaluate((control) => {
          const all = [...document.querySelectorAll('main button, main input, main textarea, main [tabindex="0"]')].filter((c) => !c.disabled);
          return document.activeElement === all[control];
        }, control), { what: `control ${control + 1} of ${controls} on ${page}` });
        const focus = await focusOf(app.main);
        assert.ok(!focus.endsWith(': '), `a name for control ${control + 1} on ${page}: ${focus}`);
      }
    }
  });

  test('the interface language changes on Enter, not while the arrows browse, and Escape keeps it', async () => {
    await openDashboard(app);
    await app.main.evaluate(() => document.querySelector('nav button').focus());
    await focusIs(app.main, 'button: Home');
    key('shift+Tab');
    await focusIs(app.main, 'button: Hide to tray');
    key('shift+Tab');
    await focusIs(app.main, 'combobox: Interface language');
    const language = () => app.main.evaluate(() => JSON.parse(localStorage.getItem('orvik-app-v1')).state.uiLanguage);
    key('Return', 'Down');
    await sleep(300);
    assert.equal(await language(), 'en');
    key('Escape');
    await sleep(300);
    assert.equal(await language(), 'en');
    assert.equal((await mainWindow()) !== undefined, true, 'Escape in the list leaves the dashboard out');
    key('Return', 'Down', 'Return');
    await waitFor(async () => (await language()) === 'fr', { what: 'French on Enter' });
    await focusIs(app.main, "combobox: Langue de l'interface");
    key('Return', 'Up', 'Return');
    await waitFor(async () => (await language()) === 'en', { what: 'English again' });
  });

  test('commands: New command puts the focus in its name; Escape folds the row, then hides the dashboard', async () => {
    await openDashboard(app);
    await enterPage(app, 'Commands');
    await focusIs(app.main, 'button: New command');
    key('Return');
    await focusIs(app.main, 'textbox: Name');
    key('ctrl+a');
    desktop.typeText('Tidy up', 30);
    await waitFor(() => app.main.evaluate(() => document.activeElement?.value === 'Tidy up'), { what: 'name typed' });
    assert.deepEqual(await seriousFaults(app.main), [], 'axe with a command open');
    key('Escape');
    await focusIs(app.main, /^button: Tidy up/, 'the folded row');
    assert.ok(desktop.visibleSizes().includes('980x720'), 'the dashboard stays out');
    key('Escape');
    await collapsed();
  });

  test('dictionary: the focus goes on after a removal, to the field when the list is empty', async () => {
    await openDashboard(app);
    await enterPage(app, 'Dictionary');
    await focusIs(app.main, 'textbox: New word or phrase');
    desktop.typeText('Velora', 30);
    key('Return');
    await waitFor(() => app.main.evaluate(() => document.querySelector('ul li') !== null), { what: 'word added' });
    key('Tab');
    await focusIs(app.main, 'button: Remove Velora');
    key('Return');
    await focusIs(app.main, 'textbox: New word or phrase', 'the field after the last word went');
  });

  test('shortcuts: restoring the defaults and Undo keep the focus; AT-SPI lists the rows with their shortcuts', async () => {
    await openDashboard(app);
    await app.main.evaluate(() => [...document.querySelectorAll('nav button')].find((b) => b.textContent === 'Shortcuts').focus());
    key('Return');
    await app.main.evaluate(() => [...document.querySelectorAll('main button')].at(-1).focus());
    await focusIs(app.main, 'button: Restore default shortcuts');
    key('Return');
    await focusIs(app.main, 'button: Undo');
    key('Return');
    await focusIs(app.main, 'button: Restore default shortcuts');

    const tree = atspiTree();
    const names = (roles) => tree.filter((n) => roles.includes(n.role) && n.showing).map((n) => n.name);
    const buttons = names(['push button', 'toggle button']);
    for (const name of ['Dictation Ctrl+Shift+Space', 'Clear the Dictation shortcut', 'Command palette Ctrl+Shift+K', 'Restore default shortcuts', 'Home', 'Hide to tray']) {
      assert.ok(buttons.includes(name), `AT-SPI button "${name}" among ${JSON.stringify(buttons)}`);
    }
    // The toolkit's bridge gives a switch the push-button role, with its state as "checked".
    const switches = tree.filter((n) => n.showing && n.name.startsWith('Use the'));
    assert.deepEqual(switches.map((n) => `${n.role}: ${n.name}, ${n.checked ? 'on' : 'off'}`), [
      'push button: Use the Dictation shortcut, on',
      'push button: Use the Command palette shortcut, on',
    ]);
    assert.ok(tree.some((n) => n.role === 'combo box' && n.name === 'Interface language'), 'the language select');
    assert.ok(tree.some((n) => n.role === 'frame' || n.role === 'filler'), 'the windows');
    const unnamed = tree.filter((n) => n.showing && ['push button', 'toggle button', 'entry', 'combo box', 'check box'].includes(n.role) && n.name === '');
    assert.deepEqual(unnamed, [], 'every control has a name');

    await app.main.evaluate(() => [...document.querySelectorAll('nav button')].find((b) => b.textContent === 'Providers').click());
    // The toolkit's bridge does not mark text fields as showing: they are found by name alone.
    const fields = () => atspiTree().filter((n) => ['text', 'entry'].includes(n.role) && n.name !== '').map((n) => `${n.role}: ${n.name}`);
    await waitFor(() => fields().length === 2, { what: 'the fields over AT-SPI' }).catch((error) => {
      const seen = atspiTree().filter((n) => n.depth > 3 && n.name !== '' && !['static', 'label', 'push button'].includes(n.role));
      throw new Error(`${error.message}; AT-SPI shows ${JSON.stringify(seen.map((n) => `${n.role}: ${n.name}${n.showing ? '' : ' (not showing)'}`))}`);
    });
    assert.deepEqual(fields(), ['text: Default tone', 'text: Email signature']);
    key('Escape');
    await collapsed();
  });

  test('the palette: a labelled dialog with the focus in its search, no serious fault, a command run with Enter', async () => {
    backend.script([{ path: 'ai:complete', result: { text: 'A short summary.' } }]);
    field.stop();
    field = await gtkField({ text: 'Some text to sum up for the reader.', select: [0, 35], title: 'user field' });
    key('ctrl+shift+k');
    await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid="command-palette"]') !== null), { what: 'palette' });
    await focusIs(app.main, 'combobox: Search commands');
    assert.equal(await app.main.evaluate(() => document.querySelector('[role="dialog"]')?.getAttribute('aria-label')), 'Command palette');
    await waitFor(() => app.main.evaluate(() => document.querySelector('[role="dialog"] [role="status"]')?.textContent === 'Polish text'), { what: 'the highlighted command said' });
    assert.deepEqual(await seriousFaults(app.main), []);
    desktop.typeText('summ', 30);
    await waitFor(() => app.main.evaluate(() => document.querySelector('[role="dialog"] [role="status"]')?.textContent === 'Summarize'), { what: 'Summarize said' });
    key('Return');
    await waitFor(() => calls('ai:complete').length === 1, { what: 'the command run' });
    await sleep(1500);
    key('Escape');
    await sleep(300);
    key('Escape');
    await collapsed();
  });

  test('the HUD: each state has no serious fault; Escape dismisses a dictation and an error, and is let go at once', async () => {
    field.stop();
    field = await gtkField({ title: 'user field' });
    const barFaults = async () => seriousFaults(app.bar);
    assert.equal(await shortcutRegistered(app, 'Escape'), false);

    // Listening, begun from the command line: Escape drops it, nothing is typed or sent.
    execFileSync(testBackendBinary, ['--toggle-dictation']);
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'HUD' });
    await waitFor(() => shortcutRegistered(app, 'Escape'), { what: 'Escape held with the HUD' });
    await waitFor(() => app.bar.evaluate(() => document.querySelector('[role="status"]')?.textContent === 'Listening…'), { what: 'listening said' });
    assert.deepEqual(await barFaults(), [], 'axe while listening');
    key('Escape');
    await collapsed();
    assert.equal(await shortcutRegistered(app, 'Escape'), false, 'Escape let go with the HUD');
    await sleep(800);
    assert.equal(calls('ai:transcribe').length, 0);
    assert.equal(field.state().text, '');

    // The dictation key pressed again stops and inserts.
    backend.script([{ path: 'ai:transcribe', result: { text: 'keyboard words' }, delayMs: 1500 }, { path: 'ai:complete', result: { text: 'Keyboard words.' } }]);
    execFileSync(testBackendBinary, ['--toggle-dictation']);
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'HUD' });
    await sleep(1200);
    key('ctrl+shift+space');
    await waitFor(() => app.bar.evaluate(() => document.querySelector('[role="status"]')?.textContent === 'Transcribing…'), { what: 'transcribing said' });
    assert.deepEqual(await barFaults(), [], 'axe while transcribing');
    await waitFor(() => field.state().text === 'Keyboard words.', { what: 'inserted text', timeout: 15000 });
    await collapsed();

    // An error: announced as an alert; Escape dismisses it.
    backend.script([{ path: 'ai:transcribe', error: 'Model unavailable' }]);
    execFileSync(testBackendBinary, ['--toggle-dictation']);
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'HUD' });
    await sleep(1200);
    execFileSync(testBackendBinary, ['--toggle-dictation']);
    await waitFor(() => app.bar.evaluate(() => document.querySelector('[role="alert"]')?.textContent === 'Model unavailable'), { what: 'the error as an alert' });
    assert.deepEqual(await barFaults(), [], 'axe on the error');
    assert.equal(await shortcutRegistered(app, 'Escape'), true);
    key('Escape');
    await collapsed();
    assert.equal(await shortcutRegistered(app, 'Escape'), false);
    assert.equal(field.state().text, 'Keyboard words.');
  });
});
