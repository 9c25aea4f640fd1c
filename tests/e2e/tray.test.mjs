import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Parlex, waitFor } from './harness.mjs';
import { desktop } from './driver.mjs';
import { withDesktop } from './diagnostics.mjs';
import { trayItem } from './tray-item.mjs';

let app;
let tray;

before(async () => {
  app = await Parlex.start();
  tray = await trayItem(app);
});
after(async () => {
  await app?.stop();
});

test('the main page labels the menu show then quit, with the tooltip; new labels replace them', async () => {
  await waitFor(() => tray.menuItems().length > 0, { what: 'menu from the main page' });
  assert.deepEqual(tray.menuItems().map((i) => i.label), ['Show Parlex', 'Quit Parlex']);
  assert.match(tray.property('ToolTip'), /'Parlex'/);
  await app.call('set_tray_labels', { showLabel: 'Afficher Parlex', quitLabel: 'Quitter Parlex', tooltip: 'Parlex FR' });
  await waitFor(() => tray.menuItems()[0]?.label === 'Afficher Parlex', { what: 'relabelled menu' });
  assert.deepEqual(tray.menuItems().map((i) => i.label), ['Afficher Parlex', 'Quitter Parlex']);
  assert.match(tray.property('ToolTip'), /'Parlex FR'/);
});

test('left click shows the dashboard, collapses it, and brings it out of a dictation park', async () => {
  await app.call('present_presence_bar');
  const shows = await app.recordEvents(app.main, 'duvodada-show');
  tray.leftClick();
  await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'dashboard out' });
  assert.deepEqual(await shows(), [null]);
  tray.leftClick();
  await waitFor(() => desktop.visibleSizes().join() === '168x18', { what: 'presence bar' });
  await app.call('park_main_for_dictation');
  await waitFor(() => desktop.visibleSizes().includes('1x1'), { what: 'parked' });
  tray.leftClick();
  await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'dashboard out of the park' });
});

test('the menu item show brings the dashboard; quit ends the process with code 0', async () => {
  await app.call('present_presence_bar');
  const [show, quit] = tray.menuItems();
  tray.click(show.id);
  await waitFor(() => desktop.visibleSizes().join() === '980x720', { what: 'dashboard from the menu' }).catch(withDesktop(app));
  tray.click(quit.id);
  assert.deepEqual(await app.exited, { code: 0, signal: null });
});
