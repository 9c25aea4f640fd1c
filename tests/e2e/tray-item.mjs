// Parlex's tray item as the test session's tray host sees it on the session bus: its properties,
// its menu (read and clicked over dbusmenu) and its left click.
import { execFileSync } from 'node:child_process';
import { waitFor } from './harness.mjs';

const gdbus = (...args) => execFileSync('gdbus', ['call', '--session', ...args], { encoding: 'utf8' });

/** The tray item the running Parlex registered last. */
export async function trayItem(app) {
  const sender = await waitFor(() => app.desktopEvents().filter((e) => e.kind === 'tray-item').at(-1)?.sender, { what: 'tray item' });
  const property = (name) =>
    gdbus('--dest', sender, '--object-path', '/StatusNotifierItem', '--method', 'org.freedesktop.DBus.Properties.Get',
      'org.kde.StatusNotifierItem', name);
  const menuPath = () => property('Menu').match(/objectpath '([^']+)'/)[1];
  const menuItems = () => {
    const menu = menuPath();
    if (menu === '/NO_DBUSMENU') return [];
    const layout = gdbus('--dest', sender, '--object-path', menu, '--method', 'com.canonical.dbusmenu.GetLayout', '--', '0', '-1', '[]');
    return [...layout.matchAll(/\((\d+), \{[^}]*'label': <'([^']*)'>/g)].map(([, id, label]) => ({ id: Number(id), label }));
  };
  return {
    property,
    /** The menu's items, [] before the main page has labelled it. */
    menuItems,
    labels: () => menuItems().map((item) => item.label),
    click: (id) => gdbus('--dest', sender, '--object-path', menuPath(), '--method', 'com.canonical.dbusmenu.Event', String(id), 'clicked', '<0>', '0'),
    leftClick: () => gdbus('--dest', sender, '--object-path', '/StatusNotifierItem', '--method', 'org.kde.StatusNotifierItem.Activate', '0', '0'),
  };
}
