// Who has the keyboard focus after each window command, on a real window manager with the user's
// own application active before the call: only the command HUD and a focused main window take it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Parlex, waitFor, sleep } from './harness.mjs';
import { desktop } from './driver.mjs';
import { trayItem } from './tray-item.mjs';
import { gtkField } from './desktop.mjs';


let app;
let field;
let fieldWindow;

async function userWorksInField() {
  desktop.activate(fieldWindow);
  await waitFor(() => desktop.activeWindow() === fieldWindow, { what: 'the field active' });
}

/** The active window once the window manager has settled, as a user would see it. */
async function activeAfterSettling() {
  await sleep(500);
  return desktop.activeWindow();
}

const mainWindow = () => waitFor(() => desktop.parlexWindows().find((id) => desktop.geometry(id).width > 200), { what: 'main window' });

async function openDashboard() {
  await app.call('open_main_dashboard');
  const main = Number(await mainWindow());
  await waitFor(() => desktop.activeWindow() === main, { what: 'dashboard focused' });
  // Well past the grace in which a focus loss is ignored: it starts when the page hears of the
  // show, which a busy machine can deliver a few hundred milliseconds after the window appears.
  await sleep(2000);
  return main;
}

async function typedReachesField(word) {
  desktop.typeText(word, 20);
  await waitFor(() => field.state().text.includes(word), { what: `"${word}" typed into the field` });
}

before(async () => {
  app = await Parlex.start();
  await app.setStoredSettings({ onboarded: true });
  await app.firstShown();
  field = await gtkField({ title: 'user field' });
  // A search walks every window, and one that goes away meanwhile fails it: asked again.
  fieldWindow = await waitFor(() => desktop.windowNamed('^user field$'), { what: 'the field window' });
});
after(async () => {
  field?.stop();
  await app?.stop();
});

const keepsFocus = [
  ['present_presence_bar with the dashboard out', 'present_presence_bar', {}, () => app.call('prepare_main_window', { focus: false })],
  ['present_dictation_hud', 'present_dictation_hud', {}, () => app.call('present_presence_bar')],
  ['collapse_dictation_hud', 'collapse_dictation_hud', {}, () => app.call('present_dictation_hud')],
  ['park_main_for_dictation', 'park_main_for_dictation', {}, () => app.call('present_presence_bar')],
  ['prepare_main_window without focus, main hidden', 'prepare_main_window', { focus: false, surface: null },
    () => app.call('present_presence_bar')],
  ['prepare_main_window without focus, main shown', 'prepare_main_window', { focus: false, surface: null },
    () => app.call('prepare_main_window', { focus: false })],
];

for (const [name, command, args, setUp] of keepsFocus) {
  test(`${name} leaves the user's application active`, async () => {
    await setUp();
    await userWorksInField();
    assert.deepEqual(await app.call(command, args), { ok: null });
    assert.equal(await activeAfterSettling(), fieldWindow);
  });
}

test('a main window shown without focus takes it when the user clicks into it', async () => {
  await app.call('present_presence_bar');
  await userWorksInField();
  await app.call('prepare_main_window', { focus: false });
  const main = desktop.geometry(await mainWindow());
  await sleep(500);
  desktop.clickAt(main.x + 40, main.y + main.height - 40);
  await waitFor(() => desktop.activeWindow() !== fieldWindow && desktop.activeWindow() !== 0, { what: 'the clicked window active' });
});

for (const [command, args] of [['present_command_hud', {}], ['prepare_main_window', { focus: true }]]) {
  test(`${command} ${JSON.stringify(args)} takes the focus`, async () => {
    await app.call('present_presence_bar');
    await userWorksInField();
    assert.deepEqual(await app.call(command, args), { ok: null });
    const main = Number(await mainWindow());
    await waitFor(() => desktop.activeWindow() === main, { what: 'Parlex focused' });
    assert.equal(await activeAfterSettling(), main);
  });
}

test('typing after the dashboard collapses reaches the user application: Escape, tray', async () => {
  await app.call('present_presence_bar');
  await userWorksInField();

  await openDashboard();
  desktop.pressKeys(['Escape']);
  await waitFor(() => desktop.parlexWindows().every((id) => desktop.geometry(id).width <= 200), { what: 'collapse on Escape' });
  await typedReachesField('esc');

  await openDashboard();
  (await trayItem(app)).leftClick();
  await waitFor(() => desktop.parlexWindows().every((id) => desktop.geometry(id).width <= 200), { what: 'collapse from the tray' });
  await typedReachesField('tray');
});

// The toolkit alone now and then never hears that its window lost the focus after such a click;
// the host also follows the window manager's active window, so the dashboard goes back every time.
test('a click into the user application collapses the dashboard', async () => {
  await app.call('present_presence_bar');
  await userWorksInField();
  await openDashboard();
  const spot = desktop.geometry(String(fieldWindow));
  desktop.clickAt(spot.x + 20, spot.y + 20);
  await waitFor(() => desktop.activeWindow() === fieldWindow, { what: 'the field active' });
  await waitFor(() => desktop.parlexWindows().every((id) => desktop.geometry(id).width <= 200), { what: 'collapse on focus loss' });
  await typedReachesField('out');
});
