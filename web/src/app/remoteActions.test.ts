import { openPaletteFromShortcut, runCommandFromShortcut } from '../commands/shortcutActions';
import { toggleDictation } from '../dictation/controller';
import { dictationKey } from '../shortcuts/registration';
import { commandNames, invoke, resetFakeHost, sendNativeEvent } from './fakeHost';
import { createListenerGroup } from './listenerGroup';
import { takeRemoteActionsWhenAsked } from './remoteActions';

vi.mock('../dictation/controller', () => ({ toggleDictation: vi.fn(async () => {}) }));
vi.mock('../commands/shortcutActions', () => ({
  openPaletteFromShortcut: vi.fn(async () => {}),
  runCommandFromShortcut: vi.fn(async () => {}),
  boundCommand: (id: string) => (id === 'custom.17' ? { id, name: 'Mine' } : undefined),
}));
vi.mock('../shortcuts/registration', () => ({ dictationKey: vi.fn(async () => {}) }));

let waiting: unknown[] = [];
const order: string[] = [];

beforeEach(() => {
  resetFakeHost();
  waiting = [];
  order.length = 0;
  invoke.mockImplementation(async (command) => (command === 'take_remote_actions' ? waiting.splice(0) : null));
  vi.mocked(toggleDictation).mockReset().mockImplementation(async () => void order.push('toggle'));
  vi.mocked(openPaletteFromShortcut).mockReset().mockImplementation(async () => void order.push('palette'));
  vi.mocked(runCommandFromShortcut).mockReset().mockImplementation(async (command) => void order.push(`run ${command.id}`));
  vi.mocked(dictationKey).mockReset().mockImplementation(async (state) => void order.push(state));
});

const settled = () => new Promise((resolve) => setTimeout(resolve, 0));
const named = (...actions: string[]) => actions.map((action) => ({ action, commandId: null }));

test('what waited while the page was loading is taken at start, in order, and each later nudge takes again', async () => {
  waiting = named('toggle-dictation', 'palette', 'toggle-dictation');
  const listeners = createListenerGroup();
  takeRemoteActionsWhenAsked(listeners);
  await vi.waitFor(() => expect(order).toEqual(['toggle', 'palette', 'toggle']));

  waiting = [...named('dictation-press', 'dictation-release'), { action: 'run-command', commandId: 'custom.17' }];
  sendNativeEvent('remote-actions');
  await vi.waitFor(() => expect(order).toEqual(['toggle', 'palette', 'toggle', 'Pressed', 'Released', 'run custom.17']));
  expect(commandNames().filter((name) => name === 'take_remote_actions')).toHaveLength(2);

  listeners.close();
  waiting = named('toggle-dictation');
  sendNativeEvent('remote-actions');
  await settled();
  expect(order).toHaveLength(6);
});

test('a failing action, an unknown one, a command that no longer exists or a broken answer does not stop the others', async () => {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.mocked(toggleDictation).mockRejectedValueOnce(new Error('no microphone'));
  const reboot = { action: 'reboot', commandId: null };
  waiting = [...named('toggle-dictation'), reboot, 7, null, { action: 'run-command', commandId: 'custom.18' }, ...named('palette')];
  const listeners = createListenerGroup();
  takeRemoteActionsWhenAsked(listeners);
  await vi.waitFor(() => expect(order).toEqual(['palette']));
  expect(warn).toHaveBeenCalledWith('Unknown remote action:', reboot);
  expect(runCommandFromShortcut).not.toHaveBeenCalled();

  invoke.mockImplementation(async () => ({ not: 'a list' }));
  sendNativeEvent('remote-actions');
  await settled();
  invoke.mockRejectedValueOnce(new Error('host gone'));
  sendNativeEvent('remote-actions');
  await settled();
  expect(order).toEqual(['palette']);
  listeners.close();
});
