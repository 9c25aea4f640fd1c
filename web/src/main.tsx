import { createRoot } from 'react-dom/client';
import './index.css';
import { chooseRole } from './app/role';
import { windowLabel } from './native/bridge';

async function start() {
  const role = chooseRole(await windowLabel(), window.location.search);
  document.documentElement.dataset.role = role;
  createRoot(document.getElementById('root')!).render(<div data-role={role} />);
}

void start();
