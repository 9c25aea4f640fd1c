// The shortcut recorder, the Shortcuts page and the Commands page as a user meets them: real keys
// pressed into the recorder, the recorded keys grabbed and firing in a GTK application, a French
// keyboard layout, a layout change while Parlex runs, commands created, edited, reset, deleted and
// brought back, and all of it after a restart.
import { test, before, after, beforeEach, describe } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, shortcutRegistered, stored } from './harness.mjs';
import { desktop } from './driver.mjs';
import { withDesktop } from './diagnostics.mjs';
import { gtkField } from './desktop.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));

const key = (...keys) => desktop.pressKeys([...keys]);
const layout = (name) => desktop.setKeyboardLayout(name);
const NAV = { shortcuts: 3, commands: 4 };
// Keycodes of the keys a French layout moves: the US "Q" place types "a" there, the US "A" place "q",
// and the US "'" place types "ù".
const KEY_US_Q_PLACE = '24';
const KEY_US_A_PLACE = '38';
const KEY_US_QUOTE_PLACE = '48';

let backend;
let app;
let home;
const completions = () => backend.requests().filter((r) => r.path === 'ai:complete');
const hotkey = async (id) => (await stored(app)).hotkeys.find((b) => b.id === id);

const registered = (accelerator) => waitFor(() => shortcutRegistered(app, accelerator), { what: `${accelerator} registered`, timeout: 10000 });

async function start() {
  app = await Parlex.start({ executable: testBackendBinary, home });
  await app.firstShown();
}

const dashboardState = () =>
  app.main.evaluate(() => ({ focused: document.hasFocus(), navButtons: document.querySelectorAll('nav button').length }));

/** The dashboard in front with the keyboard focus; if it does not come, what the page and the desktop looked like. */
async function showDashboard() {
  await app.call('open_main_dashboard');
  await waitFor(async () => {
    const { focused, navButtons } = await dashboardState();
    return focused && navButtons === 8;
  }, { what: 'dashboard focused' }).catch(async (error) => {
    error.message += `; the page ${JSON.stringify(await dashboardState())}`;
    return withDesktop(app)(error);
  });
}

/** The dashboard in front with the keyboard focus, on the page. */
async function openPage(page) {
  await showDashboard();
  await app.main.evaluate((i) => document.querySelectorAll('nav button')[i].click(), NAV[page]);
  await sleep(300);
}

const hideDashboard = async () => {
  // Escape folds the command row that holds the focus first; the next one hides the dashboard.
  const inOpenRow = await app.main.evaluate(() =>
    document.activeElement?.closest('[data-testid="command-row"]')?.querySelector('[aria-expanded="true"]') != null);
  if (inOpenRow) key('Escape');
  key('Escape');
  await waitFor(() => desktop.parlexWindows().every((id) => desktop.geometry(id).width < 200), { what: 'dashboard hidden' });
  // A shortcut read while the page still believes it has the focus would be taken as pressed inside Parlex.
  await waitFor(async () => !(await app.main.evaluate(() => document.hasFocus())), { what: 'the dashboard without focus' });
};

/** Text of an element inside `scope` (a CSS selector). */
const textIn = (scope, selector) =>
  app.main.evaluate((scope, selector) => document.querySelector(scope)?.querySelector(selector)?.textContent ?? null, scope, selector);
const recording = (scope) => app.main.evaluate((scope) => document.querySelector(`${scope} [aria-pressed]`).getAttribute('aria-pressed') === 'true', scope);

async function startRecording(scope) {
  await app.main.evaluate((scope) => document.querySelector(`${scope} [aria-pressed]`).click(), scope);
  await waitFor(() => recording(scope), { what: 'recording' });
  await waitFor(async () => !(await shortcutRegistered(app, 'CmdOrCtrl+Shift+K')), { what: 'shortcuts released while recording' });
}

const clickButton = (scope, text) =>
  app.main.evaluate((scope, text) => {
    const button = [...document.querySelector(scope).querySelectorAll('button')].find((b) => b.textContent.trim() === text || b.getAttribute('aria-label') === text);
    if (!button) throw new Error(`no button ${text}`);
    button.click();
  }, scope, text);

/** A GTK field in front with `selected` selected in its text. */
async function fieldWith(text, selected) {
  const start = text.indexOf(selected);
  const field = await gtkField({ text, select: [start, start + selected.length], title: 'shortcuts target' });
  await waitFor(() => desktop.activeWindow() === desktop.windowNamed('^shortcuts target$'), { what: 'field active' });
  // A new application announces its focused field to the accessibility bus a moment after its window
  // is active, as a user's would have long before they press a key.
  await sleep(300);
  return field;
}

before(async () => {
  layout('us');
  backend = await startFakeBackend({ port: testBackendPort });
  home = mkdtempSync(join(tmpdir(), 'parlex-shortcuts-'));
  await start();
  await app.setStoredSettings({ onboarded: true });
  await registered('CmdOrCtrl+Shift+K');
});
after(async () => {
  layout('us');
  await app?.stop();
  await backend?.close();
  rmSync(home, { recursive: true, force: true });
});
beforeEach(() => backend.reset());

const DICTATION = '[data-testid=shortcut-row-dictation_toggle]';
const PALETTE = '[data-testid=shortcut-row-command_palette]';

describe('the recorder, with real keys', () => {
  before(() => openPage('shortcuts'));

  // keys pressed, what the row shows afterwards, whether it still records, the note under the row
  const cases = [
    ['ctrl+shift+d', 'Ctrl+Shift+D', false, null],
    ['super+alt+k', 'Super+Alt+K', false, null],
    ['F8', 'F8', false, null],
    ['Escape', 'F8', false, null],
    ['shift+1', 'Recording…', true, 'Shift with a letter, digit or symbol would take that character away from every application. Add Ctrl, Alt or Super.'],
    ['a', 'Recording…', true, 'Include a modifier such as Ctrl, Alt or Super. Function keys (F1 to F24) also work alone.'],
    ['ctrl+shift+k', 'Ctrl+Shift+K', false, '“Ctrl+Shift+K” was used by “Command palette”, which now has no shortcut.'.replace(/“Ctrl\+Shift\+K”/, 'Ctrl+Shift+K')],
  ];
  for (const [keys, shown, stillRecording, note] of cases) {
    test(`${keys} on the dictation row: ${shown}${note ? ` (${note.slice(0, 30)}…)` : ''}`, async () => {
      if (!(await recording(DICTATION))) await startRecording(DICTATION);
      key(keys);
      await waitFor(async () => (await textIn(DICTATION, '[data-testid=recorder-keys]')) === shown, { what: `shows ${shown}` });
      assert.equal(await recording(DICTATION), stillRecording);
      const notes = await textIn(DICTATION, '[data-testid=shortcut-notes]');
      if (note) assert.equal(notes, note);
      else assert.equal(notes, null);
      if (!stillRecording && keys !== 'Escape') assert.equal((await hotkey('hk_dictation')).accelerator, shown);
    });
  }

  test('nothing fired while recording, and the new keys are held now', async () => {
    assert.equal(await app.main.evaluate(() => document.querySelector('[data-testid=command-palette]')), null);
    assert.equal(completions().length, 0);
    await registered('Ctrl+Shift+K');
    assert.deepEqual(await hotkey('hk_palette'), { id: 'hk_palette', accelerator: '', action: 'command_palette', enabled: false });
  });

  test('restoring the defaults gives every binding its keys back; Undo takes them away again', async () => {
    await clickButton('main', 'Restore default shortcuts');
    await registered('CmdOrCtrl+Shift+K');
    assert.equal((await hotkey('hk_dictation')).accelerator, 'CmdOrCtrl+Shift+Space');
    assert.equal(await textIn(PALETTE, '[data-testid=recorder-keys]'), 'Ctrl+Shift+K');
    await clickButton('main', 'Undo');
    await waitFor(async () => (await hotkey('hk_dictation')).accelerator === 'Ctrl+Shift+K', { what: 'undone' });
    await clickButton('main', 'Restore default shortcuts');
    await registered('CmdOrCtrl+Shift+K');
  });

  test('a key another program holds is marked on its own row, and the other rows still work', async () => {
    // Parlex lets go of every key while a recorder records: the other program takes Ctrl+Shift+Space then.
    await startRecording(PALETTE);
    const holder = spawn('/usr/bin/python3', [join(root, 'tests', 'fixtures', 'grab_key.py')], { stdio: ['ignore', 'pipe', 'inherit'] });
    try {
      await new Promise((resolve, reject) => {
        holder.stdout.once('data', resolve);
        holder.once('exit', (code) => reject(new Error(`the key holder ended (${code})`)));
      });
      key('Escape');
      await waitFor(async () => (await textIn(DICTATION, '[data-testid=shortcut-notes]')) ===
        'Another program already uses this shortcut, so it does nothing in Parlex. Record another one.', { what: 'taken note' });
      assert.equal(await textIn(PALETTE, '[data-testid=shortcut-notes]'), null);
      await registered('CmdOrCtrl+Shift+K');
      await registered('CmdOrCtrl+Shift+G');
    } finally {
      holder.kill();
    }
  });
});

describe('a French keyboard layout', () => {
  before(async () => {
    layout('fr');
    await openPage('shortcuts');
  });
  after(() => layout('us'));

  test('the key recorded is the key shown and the key that fires; a layout change moves the grab with it', async () => {
    await startRecording(PALETTE);
    key(`ctrl+${KEY_US_Q_PLACE}`);
    await waitFor(async () => (await textIn(PALETTE, '[data-testid=recorder-keys]')) === 'Ctrl+A', { what: 'Ctrl+A shown' });
    assert.equal((await hotkey('hk_palette')).accelerator, 'Ctrl+A');
    await registered('Ctrl+A');
    await hideDashboard();

    const field = await fieldWith('bonjour le monde', 'monde');
    try {
      key(`ctrl+${KEY_US_A_PLACE}`);
      await sleep(800);
      assert.equal(await app.main.evaluate(() => document.querySelector('[data-testid=command-palette]')), null, 'the US "A" place types q here');
      key(`ctrl+${KEY_US_Q_PLACE}`);
      await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=command-palette]') !== null), { what: 'palette from the French A key' });
      key('Escape');
      await sleep(500);

      layout('us');
      await sleep(1000);
      desktop.activate(desktop.windowNamed('^shortcuts target$'));
      key(`ctrl+${KEY_US_A_PLACE}`);
      await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=command-palette]') !== null), { what: 'palette from the US A key' });
      key('Escape');
    } finally {
      field.stop();
      layout('fr');
    }
  });

  test('a key the new layout does not have is marked on its row', async () => {
    await openPage('shortcuts');
    await startRecording(PALETTE);
    key(`ctrl+${KEY_US_QUOTE_PLACE}`);
    await waitFor(async () => (await textIn(PALETTE, '[data-testid=recorder-keys]')) === 'Ctrl+Ù', { what: 'Ctrl+Ù shown' });
    await registered('Ctrl+Ù');
    layout('us');
    await waitFor(async () => (await textIn(PALETTE, '[data-testid=shortcut-notes]')) ===
      'No key of the current keyboard layout types this shortcut\'s key. Record it again on this layout.', { what: 'no-key note' });
    await registered('CmdOrCtrl+Shift+G');
    layout('fr');
    await waitFor(async () => (await textIn(PALETTE, '[data-testid=shortcut-notes]')) === null, { what: 'note gone on the French layout' });
    await clickButton('main', 'Restore default shortcuts');
    await registered('CmdOrCtrl+Shift+K');
  });
});

const row = (commandId) => `[data-command-id="${commandId}"]`;
async function openCommand(commandId) {
  if (await app.main.evaluate((s) => document.querySelector(`${s} [aria-expanded]`).getAttribute('aria-expanded') !== 'true', row(commandId))) {
    await app.main.evaluate((s) => document.querySelector(`${s} [aria-expanded]`).click(), row(commandId));
  }
}

describe('a command shortcut', () => {
  test('Ctrl+Alt+J for Fix grammar runs it on a GTK selection, also after a restart; cleared it stops; the defaults come back', async () => {
    await openPage('commands');
    await openCommand('builtin.fix_grammar');
    await startRecording(row('builtin.fix_grammar'));
    key('ctrl+alt+j');
    await registered('Ctrl+Alt+J');
    assert.equal(await shortcutRegistered(app, 'CmdOrCtrl+Shift+G'), false);
    await hideDashboard();

    const runOn = async (keys, expectRun) => {
      const field = await fieldWith('I has a cat', 'has');
      try {
        backend.script({ path: 'ai:complete', result: { text: 'have' } });
        key(keys);
        if (expectRun) {
          await waitFor(() => field.state().text === 'I have a cat', { what: `${keys} replaced the selection`, timeout: 10000 });
        } else {
          await sleep(1500);
          assert.equal(completions().length, 0, `${keys} ran nothing`);
          assert.equal(field.state().text, 'I has a cat');
        }
      } finally {
        field.stop();
        backend.reset();
      }
    };
    await runOn('ctrl+alt+j', true);

    await app.stop();
    await start();
    await registered('Ctrl+Alt+J');
    await runOn('ctrl+alt+j', true);

    await openPage('commands');
    await openCommand('builtin.fix_grammar');
    // The clear button acts on the pointer press, as a mouse gives it.
    await app.main.evaluate((s) => document.querySelector(`${s} button[title="Clear"]`)
      .dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, cancelable: true })), row('builtin.fix_grammar'));
    await waitFor(async () => !(await shortcutRegistered(app, 'Ctrl+Alt+J')), { what: 'Ctrl+Alt+J released' });
    await hideDashboard();
    await runOn('ctrl+alt+j', false);

    await openPage('shortcuts');
    await clickButton('main', 'Restore default shortcuts');
    await registered('CmdOrCtrl+Shift+G');
    await hideDashboard();
    await runOn('ctrl+shift+g', true);

    await app.stop();
    await start();
    await registered('CmdOrCtrl+Shift+G');
    await runOn('ctrl+shift+g', true);
    await runOn('ctrl+alt+j', false);
  });
});

describe('the Commands page', () => {
  test('a new command with its own template and shortcut runs from the shortcut and from the palette', async () => {
    await openPage('commands');
    await clickButton('main', 'New command');
    const id = await waitFor(() => app.main.evaluate(() => [...document.querySelectorAll('[data-command-id^="custom."]')].at(-1)?.dataset.commandId));
    const scope = row(id);
    // Real typing into the fields: the name, then the instruction.
    await app.main.evaluate((s) => { const input = document.querySelector(`${s} input`); input.focus(); input.select(); }, scope);
    desktop.typeText('Pirate', 15);
    await app.main.evaluate((s) => { const area = document.querySelector(`${s} textarea`); area.focus(); area.select(); }, scope);
    desktop.typeText('Say {{selected_text}} like a pirate, in a {{tone}} tone.', 5);
    await waitFor(async () => (await stored(app)).customCommands.at(-1)?.prompt === 'Say {{selected_text}} like a pirate, in a {{tone}} tone.', { what: 'prompt stored' });
    assert.equal((await stored(app)).customCommands.at(-1).name, 'Pirate');
    await startRecording(scope);
    key('ctrl+alt+m');
    await registered('Ctrl+Alt+M');
    assert.equal(await textIn(scope, '[aria-expanded]'), 'PirateCustomCtrl+Alt+M');
    await hideDashboard();

    const field = await fieldWith('hello friend', 'hello friend');
    try {
      backend.script({ path: 'ai:complete', result: { text: 'ahoy matey' } });
      key('ctrl+alt+m');
      await waitFor(() => field.state().text === 'ahoy matey', { what: 'run from its shortcut', timeout: 10000 });
      const [system, user] = completions()[0].args.messages;
      assert.match(system.content, /^Say the text inside the <selected_text> block of the user message like a pirate, in a natural tone\./);
      assert.equal(user.content, '<selected_text>\nhello friend\n</selected_text>');

      // A shortcut pressed while a run is still ending (the clipboard given back, the pill fading) is
      // ignored, so the palette is asked for once the pill has gone.
      await waitFor(() => desktop.parlexWindows().every((id) => desktop.geometry(id).width < 200), { what: 'the run ended' });
      desktop.pressKeys(['ctrl+a']);
      backend.script({ path: 'ai:complete', result: { text: 'arr' } });
      key('ctrl+shift+k');
      await waitFor(() => app.main.evaluate(() => document.hasFocus() && document.activeElement?.matches('[cmdk-input]')), { what: 'palette' });
      desktop.typeText('pirat', 30);
      await waitFor(() => app.main.evaluate(() => document.querySelector('[cmdk-item][aria-selected="true"]')?.textContent.includes('Pirate')),
        { what: 'Pirate chosen in the palette' });
      key('Return');
      await waitFor(() => field.state().text === 'arr', { what: 'run from the palette', timeout: 10000 });
    } finally {
      field.stop();
    }

    await openPage('commands');
    await openCommand(id);
    await clickButton(scope, 'Delete');
    await waitFor(async () => !(await shortcutRegistered(app, 'Ctrl+Alt+M')), { what: 'its shortcut stops at once' });
    assert.equal((await stored(app)).customCommands.some((c) => c.id === id), false);
    await clickButton('main', 'Undo');
    await registered('Ctrl+Alt+M');
    assert.equal((await stored(app)).customCommands.find((c) => c.id === id).prompt, 'Say {{selected_text}} like a pirate, in a {{tone}} tone.');
    await hideDashboard();
  });

  test('an edited built-in shows as edited until Reset', async () => {
    await openPage('commands');
    await openCommand('builtin.summarize');
    const scope = row('builtin.summarize');
    await app.main.evaluate((s) => { const input = document.querySelector(`${s} input`); input.focus(); input.select(); }, scope);
    desktop.typeText('Digest', 15);
    await waitFor(async () => (await textIn(scope, '[aria-expanded]'))?.startsWith('DigestEdited'), { what: 'Edited badge' });
    assert.deepEqual((await stored(app)).builtinOverrides['builtin.summarize'], { name: 'Digest' });
    await clickButton(scope, 'Reset');
    await waitFor(async () => (await textIn(scope, '[aria-expanded]')) === 'Summarize', { what: 'reset' });
    assert.equal((await stored(app)).builtinOverrides['builtin.summarize'], undefined);
    await hideDashboard();
  });

  test('200 commands, a 100 KB instruction and a name of spaces: the page shows them all and loses nothing', async () => {
    const long = `Rewrite {{selected_text}}. ${'x'.repeat(100_000)}`;
    const customs = Array.from({ length: 200 }, (_, i) => ({
      id: `custom.${1000 + i}`, name: i === 0 ? '   ' : `Command ${i}`, description: '', prompt: i === 1 ? long : 'Do {{selected_text}}',
      tone: 'natural', outputMode: 'replace', builtin: false, icon: 'sparkles',
    }));
    await app.setStoredSettings({ customCommands: customs });
    await openPage('commands');
    assert.equal(await app.main.evaluate(() => document.querySelectorAll('[data-testid=command-row]').length), 206);
    assert.equal(await textIn(row('custom.1000'), '[aria-expanded]'), 'Untitled commandCustom');
    await openCommand('custom.1000');
    assert.equal(await textIn(row('custom.1000'), 'ul'), 'Give the command a name so you can find it in the palette.');
    await openCommand('custom.1001');
    await app.main.evaluate((s) => { const area = document.querySelector(`${s} textarea`); area.focus(); area.setSelectionRange(area.value.length, area.value.length); }, row('custom.1001'));
    desktop.typeText('y');
    await waitFor(async () => (await stored(app)).customCommands[1].prompt === `${long}y`, { what: 'the long prompt kept and edited' });
    await registered('CmdOrCtrl+Shift+K');
    await hideDashboard();
  });
});
