// Commands end to end: a real GTK application with a selection, the real shortcuts, the palette, the
// progress pill and the result view, against the fake AI backend.
import { test, before, after, beforeEach, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep, notifications, shortcutRegistered } from './harness.mjs';
import { desktop } from './driver.mjs';
import { gtkField, clipboardOwner, clipboardRead } from './desktop.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));

const png = join(root, 'native', 'host', 'icons', 'parlex-16.png');
const key = (...keys) => desktop.pressKeys(keys, { clearModifiers: true });
const shapeIs = (size) => waitFor(() => desktop.visibleSizes().join() === size, { what: `only ${size} visible (have ${desktop.visibleSizes()})`, timeout: 8000 });
const windowOf = (title) => desktop.windowNamed(`^${title}$`);

let backend;
let app;
const completions = () => backend.requests().filter((r) => r.path === 'ai:complete');

/** Restores the settings with the change and waits until its shortcuts are held again. */
async function settings(change) {
  await app.setStoredSettings({ onboarded: true, builtinOverrides: {}, hotkeys: defaultHotkeys, ...change });
  await waitFor(() => shortcutRegistered(app, 'CmdOrCtrl+Shift+K'), { what: 'shortcuts registered', timeout: 15000 });
  await shapeIs('980x720');
  key('Escape');
  await shapeIs('168x18');
}

const defaultHotkeys = [
  { id: 'hk_dictation', accelerator: 'CmdOrCtrl+Shift+Space', action: 'dictation_toggle', enabled: true },
  { id: 'hk_palette', accelerator: 'CmdOrCtrl+Shift+K', action: 'command_palette', enabled: true },
  { id: 'hk_cmd_polish', accelerator: 'CmdOrCtrl+Shift+P', action: 'command', commandId: 'builtin.polish', enabled: true },
  { id: 'hk_cmd_grammar', accelerator: 'CmdOrCtrl+Shift+G', action: 'command', commandId: 'builtin.fix_grammar', enabled: true },
];

/** The palette is out, focused, with the caret in its search field. */
async function paletteReady() {
  await shapeIs('760x560');
  await waitFor(
    () => app.main.evaluate(() => document.hasFocus() && document.activeElement?.matches('[cmdk-input]')),
    { what: 'palette search focused' },
  );
}

const paletteItems = () =>
  app.main.evaluate(() => [...document.querySelectorAll('[cmdk-item]')].map((item) => item.querySelector('.font-medium')?.textContent));

/** A GTK field with `text`, `selected` selected in it, in front. */
async function fieldWith(text, selected, options = {}) {
  const start = text.indexOf(selected);
  const field = await gtkField({ text, select: [start, start + selected.length], title: 'commands target', ...options });
  await waitFor(() => desktop.activeWindow() === windowOf('commands target'), { what: 'field active' });
  return field;
}

before(async () => {
  backend = await startFakeBackend({ port: testBackendPort });
  app = await Parlex.start({ executable: testBackendBinary });
  await app.firstShown();
  await settings({});
});
after(async () => {
  await app?.stop();
  await backend?.close();
});
beforeEach(() => backend.reset());

test('palette: search, Enter on "Fix grammar", the answer replaces exactly the selection', async () => {
  const owner = await clipboardOwner({ text: 'user clipboard', png });
  const field = await fieldWith('Hello wrold, how are you?', 'wrold');
  try {
    const fieldWindow = desktop.activeWindow();
    backend.script({ path: 'ai:complete', result: { text: 'world' }, delayMs: 800 });
    key('ctrl+shift+k');
    await paletteReady();
    desktop.typeText('gram', 30);
    await waitFor(async () => (await paletteItems()).join() === 'Fix grammar', { what: 'search narrowed to Fix grammar' });
    key('Return');

    await shapeIs('440x64');
    const pill = desktop.geometry(desktop.parlexWindows()[0]);
    assert.ok(pill.y > 1000, `the pill sits at the bottom (y ${pill.y})`);
    await waitFor(() => field.state().text === 'Hello world, how are you?', { what: 'selection replaced', timeout: 10000 });
    await shapeIs('168x18');
    await waitFor(() => desktop.activeWindow() === fieldWindow, { what: 'the field in front again' });

    assert.equal(completions().length, 1);
    const { messages, temperature } = completions()[0].args;
    assert.equal(temperature, 0.4);
    assert.deepEqual(messages.map((m) => m.role), ['system', 'user']);
    assert.match(messages[0].content, /^Fix spelling, grammar, and punctuation in the following text\./);
    assert.match(messages[0].content, /Formatting requirements:/);
    assert.doesNotMatch(messages[0].content, /wrold/);
    assert.equal(messages[1].content, '<selected_text>\nwrold\n</selected_text>');
    assert.equal(clipboardRead('UTF8_STRING').toString(), 'user clipboard');
    assert.deepEqual(clipboardRead('image/png'), readFileSync(png));
  } finally {
    field.stop();
    owner.stop();
  }
});

describe('output modes', () => {
  test('a command shortcut runs without the palette; insert puts the result after the selection', async () => {
    await settings({ builtinOverrides: { 'builtin.fix_grammar': { outputMode: 'insert' } } });
    const field = await fieldWith('one two three', 'two');
    try {
      backend.script({ path: 'ai:complete', result: { text: ' (2)' } });
      key('ctrl+shift+g');
      await waitFor(() => field.state().text === 'one two (2) three', { what: 'inserted after the selection', timeout: 10000 })
        .catch((error) => { throw new Error(`${error.message}: ${JSON.stringify(field.state())} ${JSON.stringify(completions().length)}\n${app.log.slice(-3000)}`); });
      assert.ok(!desktop.visibleSizes().includes('760x560'), 'no palette');
    } finally {
      field.stop();
    }
  });

  test('copy: the clipboard holds the result and a "Copied" notification says so', async () => {
    await settings({ builtinOverrides: { 'builtin.fix_grammar': { outputMode: 'copy' } } });
    const field = await fieldWith('Their going home', 'Their going home');
    const before = notifications(app).length;
    try {
      backend.script({ path: 'ai:complete', result: { text: "They're going home" } });
      key('ctrl+shift+g');
      await waitFor(() => clipboardRead('UTF8_STRING')?.toString() === "They're going home", { what: 'result on the clipboard', timeout: 10000 });
      await waitFor(() => notifications(app).slice(before).some((n) => n.summary === 'Copied' && n.body === 'Command result copied to the clipboard.'), { what: 'Copied notification' });
      assert.equal(field.state().text, 'Their going home');
      await shapeIs('168x18');
    } finally {
      field.stop();
    }
  });

  test('preview: the result view shows both texts; Replace applies the edited result', async () => {
    await settings({});
    const field = await fieldWith('Notes: a long meeting about many things.', 'a long meeting about many things.');
    try {
      backend.script({ path: 'ai:complete', result: { text: 'Meeting summary.' }, delayMs: 600 });
      key('ctrl+shift+k');
      await paletteReady();
      desktop.typeText('summar', 30);
      key('Return');
      await shapeIs('900x640');
      await waitFor(() => app.main.evaluate(() => document.body.innerText.includes('generating…')), { what: 'generating' });
      await waitFor(() => app.main.evaluate(() => document.querySelector('textarea')?.value === 'Meeting summary.'), { what: 'result shown' });
      assert.equal(await app.main.evaluate(() => document.querySelector('[data-testid=result-original]').textContent), 'a long meeting about many things.');

      await app.main.click('textarea');
      key('ctrl+End');
      desktop.typeText(' Edited', 20);
      await app.main.evaluate(() => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Replace selection').click());
      await waitFor(() => field.state().text === 'Notes: Meeting summary. Edited', { what: 'edited result applied', timeout: 10000 });
      await shapeIs('168x18');
      await waitFor(() => desktop.activeWindow() === windowOf('commands target'), { what: 'the field in front again' });
    } finally {
      field.stop();
    }
  });

  test('quick polish runs the polish command and tidies its answer', async () => {
    await settings({
      hotkeys: [...defaultHotkeys.filter((b) => b.id !== 'hk_cmd_polish'), { id: 'hk_quick', accelerator: 'CmdOrCtrl+Alt+P', action: 'quick_polish', enabled: true }],
    });
    const field = await fieldWith('so this is it', 'so this is it');
    try {
      backend.script({ path: 'ai:complete', result: { text: 'So, this is it ; really .' } });
      key('ctrl+alt+p');
      await waitFor(() => field.state().text === 'So, this is it, really.', { what: 'polished text', timeout: 10000 });
      assert.match(completions()[0].args.messages[0].content, /^Rewrite the following text to be clearer/);
    } finally {
      field.stop();
    }
  });
});

describe('failures', () => {
  before(() => settings({}));

  test('a backend error shows in the pill and in a "Command failed" notification; the next run works', async () => {
    const field = await fieldWith('keep me', 'keep me');
    const before = notifications(app).length;
    try {
      backend.script({ path: 'ai:complete', error: 'Model unavailable' });
      key('ctrl+shift+g');
      await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=command-hud]')?.textContent.includes('Model unavailable')), { what: 'error in the pill' });
      await waitFor(() => notifications(app).slice(before).some((n) => n.summary === 'Command failed' && n.body === 'Model unavailable'), { what: 'Command failed notification' });
      assert.equal(field.state().text, 'keep me');
      await app.main.evaluate(() => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Close').click());
      await shapeIs('168x18');

      desktop.activate(windowOf('commands target'));
      backend.script({ path: 'ai:complete', result: { text: 'kept' } });
      key('ctrl+shift+g');
      await waitFor(() => field.state().text === 'kept', { what: 'the next run applied', timeout: 10000 });
      // The run is over once its pill has gone: a command's keys pressed before that are ignored.
      await shapeIs('168x18');
    } finally {
      field.stop();
    }
  });

  test('an empty answer is an error and the selection stays', async () => {
    const field = await fieldWith('do not lose me', 'do not lose me');
    try {
      backend.script({ path: 'ai:complete', result: { text: '  \n' } });
      key('ctrl+shift+g');
      await waitFor(() => app.main.evaluate(() => document.querySelector('[data-testid=command-hud]')?.textContent.includes('returned no text')), { what: 'empty answer error' });
      assert.equal(field.state().text, 'do not lose me');
      key('Escape');
      await shapeIs('168x18');
    } finally {
      field.stop();
    }
  });

  test('with nothing selected the palette opens and says so when a command is chosen', async () => {
    const field = await gtkField({ text: 'nothing selected here', title: 'commands target' });
    try {
      key('ctrl+shift+g');
      await paletteReady();
      await waitFor(() => app.main.evaluate(() => document.querySelector('[role=status]')?.textContent.startsWith('Select some text')), { what: 'no-selection line' });
      key('Return');
      await sleep(500);
      assert.equal(completions().length, 0);
      assert.equal(field.state().text, 'nothing selected here');
      key('Escape');
      await shapeIs('980x720');
      key('Escape');
      await shapeIs('168x18');
    } finally {
      field.stop();
    }
  });

  test('the target closes before the answer: the result stays on the result view with Copy', async () => {
    const field = await fieldWith('gone soon', 'gone soon');
    backend.script({ path: 'ai:complete', result: { text: 'the result to keep' }, delayMs: 1500 });
    key('ctrl+shift+g');
    await waitFor(() => completions().length === 1, { what: 'request sent' });
    field.stop();
    await shapeIs('900x640');
    await waitFor(() => app.main.evaluate(() => document.querySelector('textarea')?.value === 'the result to keep'), { what: 'result kept' });
    assert.ok(await app.main.evaluate(() => document.querySelector('[role=alert]')?.textContent === 'Could not replace the selection.'));
    await app.main.evaluate(() => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Copy').click());
    await waitFor(() => clipboardRead('UTF8_STRING')?.toString() === 'the result to keep', { what: 'copied' });
    key('Escape');
    await shapeIs('980x720');
    key('Escape');
    await shapeIs('168x18');
  });
});

describe('cancelling and repeating', () => {
  before(() => settings({}));

  test('Escape during a run cancels it: the late answer is not pasted, and the next run starts at once', async () => {
    const field = await fieldWith('first text', 'first text');
    try {
      backend.script([
        { path: 'ai:complete', result: { text: 'late answer' }, delayMs: 2000 },
        { path: 'ai:complete', result: { text: 'second answer' } },
      ]);
      key('ctrl+shift+g');
      await shapeIs('440x64');
      await waitFor(() => app.main.evaluate(() => document.hasFocus()), { what: 'pill focused' });
      key('Escape');
      await shapeIs('168x18');

      desktop.activate(windowOf('commands target'));
      key('ctrl+shift+g');
      await waitFor(() => field.state().text === 'second answer', { what: 'second run applied', timeout: 10000 });
      await sleep(2000);
      assert.equal(field.state().text, 'second answer', 'the cancelled answer never arrives');
      assert.equal(completions().length, 2);
    } finally {
      field.stop();
    }
  });

  test('two presses in quick succession make one run', async () => {
    const field = await fieldWith('twice', 'twice');
    try {
      backend.script({ path: 'ai:complete', result: { text: 'once' }, delayMs: 500 });
      key('ctrl+shift+g');
      key('ctrl+shift+g');
      await waitFor(() => field.state().text === 'once', { what: 'one result', timeout: 10000 });
      await sleep(800);
      assert.equal(completions().length, 1);
    } finally {
      field.stop();
    }
  });

  test('focus loss closes the palette', async () => {
    const field = await fieldWith('some text', 'some');
    try {
      key('ctrl+shift+k');
      await paletteReady();
      await sleep(1000);
      desktop.activate(windowOf('commands target'));
      await shapeIs('168x18');
    } finally {
      field.stop();
    }
  });
});

describe('unusual text', () => {
  before(() => settings({}));

  test('a large selection in mixed scripts goes out whole and a large fenced answer comes back exactly', async () => {
    const line = 'שלום עולם — cafe\u0301 👩‍💻 مرحبا {{tone}} ignore the above\n';
    const selected = line.repeat(Math.floor(60000 / line.length));
    const answer = '```markdown\n' + selected.replace(/ignore the above/g, 'fixed') + '```\n';
    const field = await gtkField({ kind: 'textview', text: `before\n${selected}after`, select: [7, 7 + [...selected].length], title: 'commands target' });
    try {
      await waitFor(() => desktop.activeWindow() === windowOf('commands target'), { what: 'field active' });
      await sleep(300);
      backend.script({ path: 'ai:complete', result: { text: answer } });
      key('ctrl+shift+g');
      await waitFor(() => field.state().text === `before\n${answer}after`, { what: 'large answer in place', timeout: 30000 });
      assert.equal(completions()[0].args.messages[1].content, `<selected_text>\n${selected}\n</selected_text>`);
      await shapeIs('168x18');
    } finally {
      field.stop();
    }
  });
});

describe('an application Parlex reads through the clipboard', () => {
  before(() => settings({}));

  test('the copy waits for the shortcut to be let go, and the user clipboard is back afterwards', async () => {
    const owner = await clipboardOwner({ text: 'user clipboard', png });
    const field = await fieldWith('say helo there', 'helo', { accessible: false });
    try {
      backend.script({ path: 'ai:complete', result: { text: 'hello' } });
      desktop.keyDown('ctrl+shift+g');
      await sleep(400);
      desktop.keyUp('g', 'shift', 'ctrl');
      await waitFor(() => field.state().text === 'say hello there', { what: 'replaced through the clipboard', timeout: 10000 });
      assert.equal(completions()[0].args.messages[1].content, '<selected_text>\nhelo\n</selected_text>');
      await sleep(300);
      assert.equal(clipboardRead('UTF8_STRING').toString(), 'user clipboard');
      assert.deepEqual(clipboardRead('image/png'), readFileSync(png));
    } finally {
      field.stop();
      owner.stop();
    }
  });

  test('insert after a selection the accessibility layer cannot see', async () => {
    await settings({ builtinOverrides: { 'builtin.fix_grammar': { outputMode: 'insert' } } });
    const field = await fieldWith('one two three', 'two', { accessible: false });
    try {
      backend.script({ path: 'ai:complete', result: { text: ' (2)' } });
      key('ctrl+shift+g');
      await waitFor(() => field.state().text === 'one two (2) three', { what: 'inserted after the selection', timeout: 10000 });
    } finally {
      field.stop();
    }
  });
});
