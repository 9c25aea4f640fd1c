// Where the keyboard focus goes on the dashboard and onboarding, and which view takes Escape.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { invoke, resetFakeHost } from '../app/fakeHost';
import { BUILTIN_COMMANDS } from '../commands/builtinCommands';
import type { CommandRecord } from '../commands/types';
import { DEFAULT_HOTKEYS } from '../shortcuts/defaultBindings';
import type { DashboardTab } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { Dashboard } from './Dashboard';
import { Onboarding } from './Onboarding';

vi.mock('../native/bridge', () => import('../app/fakeHost'));
vi.mock('./MicTestPanel', () => ({ MicTestPanel: () => null }));

MotionGlobalConfig.skipAnimations = true;

const CUSTOM: CommandRecord = { ...BUILTIN_COMMANDS[0], id: 'custom.mine', builtin: false, name: 'Mine', prompt: 'Do {{selected_text}}' };

beforeEach(() => {
  resetFakeHost();
  vi.stubGlobal('Notification', { permission: 'default' });
  useSettingsStore.setState({
    dashboardTab: 'home',
    dictionary: [],
    hotkeys: [...DEFAULT_HOTKEYS],
    commands: [...BUILTIN_COMMANDS, CUSTOM],
    uiLanguage: 'en',
    permissions: {},
  });
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function showTab(tab: DashboardTab) {
  useSettingsStore.setState({ dashboardTab: tab });
  return render(<Dashboard />);
}

const focused = () => document.activeElement as HTMLElement;
const button = (name: string | RegExp) => screen.getByRole('button', { name });

test.each<DashboardTab>(['home', 'commands'])('the dashboard opens on %s with the focus on that page in the navigation', (tab) => {
  showTab(tab);
  expect(focused().getAttribute('aria-current')).toBe('page');
  expect(focused().closest('nav')).not.toBeNull();
});

test.each([
  // words, the one removed, where the focus goes
  [['Velora', 'Kubernetes', 'Parlex'], 'Kubernetes', 'Remove Parlex'],
  [['Velora', 'Kubernetes', 'Parlex'], 'Parlex', 'Remove Kubernetes'],
  [['Velora'], 'Velora', 'New word or phrase'],
])('in the dictionary %j, removing %s moves the focus to "%s"', async (words, removed, next) => {
  useSettingsStore.setState({ dictionary: words });
  showTab('dictionary');
  button(`Remove ${removed}`).focus();
  fireEvent.click(button(`Remove ${removed}`));
  await waitFor(() => expect(focused().getAttribute('aria-label')).toBe(next));
});

test('restoring the default shortcuts puts the focus on Undo, and Undo gives it back to the restore button', async () => {
  showTab('shortcuts');
  button('Restore default shortcuts').focus();
  fireEvent.click(button('Restore default shortcuts'));
  await waitFor(() => expect(focused()).toBe(button('Undo')));
  fireEvent.click(button('Undo'));
  await waitFor(() => expect(focused()).toBe(button('Restore default shortcuts')));
});

test('"New command" puts the focus in the new command\'s name, ready to be typed over', async () => {
  showTab('commands');
  fireEvent.click(button('New command'));
  await waitFor(() => expect(focused()).toBe(screen.getByRole('textbox', { name: 'Name' })));
  expect((focused() as HTMLInputElement).value).toBe('New command');
});

test('deleting a command puts the focus on Undo; Undo brings the row back with the focus on its header', async () => {
  showTab('commands');
  fireEvent.click(button(/^Mine/));
  button('Delete').focus();
  fireEvent.click(button('Delete'));
  await waitFor(() => expect(focused()).toBe(button('Undo')));
  fireEvent.click(button('Undo'));
  await waitFor(() => expect(focused()).toBe(button(/^Mine/)));
});

test('Escape in an open command folds the row first, then reaches the page', async () => {
  const page = vi.fn();
  const listen = (event: KeyboardEvent) => page(event.defaultPrevented);
  window.addEventListener('keydown', listen);
  showTab('commands');
  fireEvent.click(button(/^Mine/));
  const name = screen.getByRole('textbox', { name: 'Name' });
  name.focus();

  fireEvent.keyDown(name, { key: 'Escape' });
  expect(screen.queryByRole('textbox', { name: 'Name' })).toBeNull();
  expect(focused()).toBe(button(/^Mine/));
  fireEvent.keyDown(focused(), { key: 'Escape' });
  expect(page.mock.calls).toEqual([[true], [false]]);
  window.removeEventListener('keydown', listen);
});

test('a shortcut warning names its field, which says it is invalid', async () => {
  useSettingsStore.setState({
    hotkeys: DEFAULT_HOTKEYS.map((binding) => ({ ...binding, accelerator: 'CmdOrCtrl+Shift+Space' })),
  });
  showTab('shortcuts');
  const row = screen.getByTestId('shortcut-row-command_palette');
  const recorder = within(row).getByRole('button', { name: /^Command palette/ });
  expect(recorder.getAttribute('aria-invalid')).toBe('true');
  const note = document.getElementById(recorder.getAttribute('aria-describedby')!);
  expect(note?.getAttribute('role')).toBe('alert');
  expect(note?.textContent).toMatch(/already/);
});

test('the start-at-login switch keeps the focus while its change is written, and takes no press meanwhile', async () => {
  let finish!: () => void;
  invoke.mockImplementation(async (command: string) => {
    if (command === 'set_start_at_login') await new Promise<void>((resolve) => (finish = resolve));
    return { enabled: command === 'set_start_at_login', file: '/home/u/.config/autostart/parlex.desktop' };
  });
  showTab('privacy');
  const login = () => screen.getByRole('switch', { name: 'Start at login' });
  await waitFor(() => expect((login() as HTMLButtonElement).disabled).toBe(false));
  login().focus();
  fireEvent.click(login());
  await waitFor(() => expect(login().getAttribute('aria-disabled')).toBe('true'));
  fireEvent.click(login());
  expect(focused()).toBe(login());
  await act(async () => finish());
  await waitFor(() => expect(login().getAttribute('aria-checked')).toBe('true'));
  expect(invoke.mock.calls.filter(([command]) => command === 'set_start_at_login')).toHaveLength(1);
  expect(focused()).toBe(login());
});

test('onboarding opens with the focus on its first control, and a granted row passes it on', async () => {
  invoke.mockImplementation(async (command: string) => (command === 'request_permission' ? 'granted' : 'granted'));
  useSettingsStore.setState({ permissions: {}, surface: 'onboarding' });
  render(<Onboarding />);
  const first = within(screen.getByRole('listitem', { name: 'Accessibility' })).getByRole('button', { name: 'Grant' });
  expect(focused()).toBe(first);

  act(() => useSettingsStore.setState({ permissions: { accessibility: 'granted' } }));
  await waitFor(() =>
    expect(focused()).toBe(within(screen.getByRole('listitem', { name: 'Global shortcuts' })).getByRole('button', { name: 'Grant' })),
  );
});
