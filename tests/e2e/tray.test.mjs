import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { Parlex, visibleParlexWindows, xwininfo, waitFor, withDesktop } from './harness.mjs';

let app;
let item;

const gdbus = (...args) => execFileSync('gdbus', ['call', '--session', ...args], { encoding: 'utf8' });
const property = (name) =>
  gdbus('--dest', item, '--object-path', '/StatusNotifierItem', '--method', 'org.freedesktop.DBus.Properties.Get',
    'org.kde.StatusNotifierItem', name);
const menuPath = () => property('Menu').match(/objectpath '([^']+)'/)[1];

function menuItems() {
  const layout = gdbus('--dest', item, '--object-path', menuPath(), '--method', 'com.canonical.dbusmenu.GetLayout', '--', '0', '-1', '[]');
  return [...layout.matchAll(/\((\d+), \{[^}]*'label': <'([^']*)'>/g)].map(([, id, label]) => ({ id: Number(id), label }));
}

const click = (id) =>
  gdbus('--dest', item, '--object-path', menuPath(), '--method', 'com.canonical.dbusmenu.Event', String(id), 'clicked', '<0>', '0');
const leftClick = () => gdbus('--dest', item, '--object-path', '/StatusNotifierItem', '--method', 'org.kde.StatusNotifierItem.Activate', '0', '0');
const visibleSizes = () => visibleParlexWindows().map((id) => { const g = xwininfo(id); return `${g.width}x${g.height}`; }).sort();

before(async () => {
  app = await Parlex.start();
  const registered = await waitFor(() => app.desktopEvents().filter((e) => e.kind === 'tray-item').at(-1), { what: 'tray item' });
  item = registered.sender;
});
after(async () => {
  await app?.stop();
});

test('the main page labels the menu show then quit, with the tooltip; new labels replace them', async () => {
  await waitFor(() => menuPath() !== '/NO_DBUSMENU', { what: 'menu from the main page' });
  assert.deepEqual(menuItems().map((i) => i.label), ['Show Parlex', 'Quit Parlex']);
  assert.match(property('ToolTip'), /'Parlex'/);
  await app.call('set_tray_labels', { showLabel: 'Afficher Parlex', quitLabel: 'Quitter Parlex', tooltip: 'Parlex FR' });
  await waitFor(() => menuItems()[0]?.label === 'Afficher Parlex', { what: 'relabelled menu' });
  assert.deepEqual(menuItems().map((i) => i.label), ['Afficher Parlex', 'Quitter Parlex']);
  assert.match(property('ToolTip'), /'Parlex FR'/);
});

test('left click shows the dashboard, collapses it, and brings it out of a dictation park', async () => {
  await app.call('present_presence_bar');
  const shows = await app.recordEvents(app.main, 'duvodada-show');
  leftClick();
  await waitFor(() => visibleSizes().join() === '980x720', { what: 'dashboard out' });
  assert.deepEqual(await shows(), [null]);
  leftClick();
  await waitFor(() => visibleSizes().join() === '168x18', { what: 'presence bar' });
  await app.call('park_main_for_dictation');
  await waitFor(() => visibleSizes().includes('1x1'), { what: 'parked' });
  leftClick();
  await waitFor(() => visibleSizes().join() === '980x720', { what: 'dashboard out of the park' });
});

test('the menu item show brings the dashboard; quit ends the process with code 0', async () => {
  await app.call('present_presence_bar');
  const [show, quit] = menuItems();
  click(show.id);
  await waitFor(() => visibleSizes().join() === '980x720', { what: 'dashboard from the menu' }).catch(withDesktop(app));
  click(quit.id);
  assert.deepEqual(await app.exited, { code: 0, signal: null });
});
