import { openPaletteFromShortcut } from '../commands/shortcutActions';
import { toggleDictation } from '../dictation/controller';
import { dictationKey } from '../shortcuts/registration';
import { commandNames, invoke, resetFakeHost, sendNativeEvent } from './fakeHost';
import { createListenerGroup } from './listenerGroup';
import { takeRemoteActionsWhenAsked } from './remoteActions';

vi.mock('../dictation/controller', () => ({ toggleDictation: vi.fn(async () => {}) }));
vi.mock('../commands/shortcutActions', () => ({ openPaletteFromShortcut: vi.fn(async () => {}) }));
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
  vi.mocked(dictationKey).mockReset().mockImplementation(async (state) => void order.push(state));
});

const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

test('what waited while the page was loading is taken at start, in order, and each later nudge takes again', async () => {
  waiting = ['toggle-dictation', 'palette', 'toggle-dictation'];
  const listeners = createListenerGroup();
  takeRemoteActionsWhenAsked(listeners);
  await vi.waitFor(() => expect(order).toEqual(['toggle', 'palette', 'toggle']));

  waiting = ['dictation-press', 'dictation-release'];
  sendNativeEvent('remote-actions');
  await vi.waitFor(() => expect(order).toEqual(['toggle', 'palette', 'toggle', 'Pressed', 'Released']));
  expect(commandNames().filter((name) => name === 'take_remote_actions')).toHaveLength(2);

  listeners.close();
  waiting = ['toggle-dictation'];
  sendNativeEvent('remote-actions');
  await settled();
  expect(order).toHaveLength(5);
});

test('a failing action, an unknown one or a broken answer does not stop the others', async () => {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.mocked(toggleDictation).mockRejectedValueOnce(new Error('no microphone'));
  waiting = ['toggle-dictation', 'reboot', 7, 'palette'];
  const listeners = createListenerGroup();
  takeRemoteActionsWhenAsked(listeners);
  await vi.waitFor(() => expect(order).toEqual(['palette']));
  expect(warn).toHaveBeenCalledWith('Unknown remote action:', 'reboot');

  invoke.mockImplementation(async () => ({ not: 'a list' }));
  sendNativeEvent('remote-actions');
  await settled();
  invoke.mockRejectedValueOnce(new Error('host gone'));
  sendNativeEvent('remote-actions');
  await settled();
  expect(order).toEqual(['palette']);
  listeners.close();
});
