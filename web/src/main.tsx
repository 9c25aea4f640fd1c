import { createRoot } from 'react-dom/client';
import './index.css';
// The settings store restores the saved settings, and with them the interface language, on load.
import './store/useSettingsStore';
import { BarRoot } from './app/BarRoot';
import { MainRoot } from './app/MainRoot';
import { chooseRole } from './app/role';
import { exposeClientForTests, windowLabel } from './native/host';

async function start() {
  exposeClientForTests();
  const role = chooseRole(await windowLabel(), window.location.search);
  document.documentElement.dataset.role = role;
  createRoot(document.getElementById('root')!).render(role === 'bar' ? <BarRoot /> : <MainRoot />);
}

void start();
