import { listen } from '../native/host';
import { createListenerGroup } from './listenerGroup';

vi.mock('../native/host', () => ({ listen: vi.fn() }));

const listenMock = vi.mocked(listen);

test('close removes every listener, including one whose registration completes afterwards', async () => {
  const early = vi.fn();
  const late = vi.fn();
  let completeLate!: (stop: () => void) => void;
  listenMock
    .mockResolvedValueOnce(early)
    .mockReturnValueOnce(new Promise((resolve) => (completeLate = resolve)));
  const group = createListenerGroup();
  group.add('window-focus', () => {});
  group.add('remote-actions', () => {});
  await Promise.resolve();

  group.close();
  expect(early).toHaveBeenCalledTimes(1);
  expect(late).not.toHaveBeenCalled();

  completeLate(late);
  await vi.waitFor(() => expect(late).toHaveBeenCalledTimes(1));
  expect(early).toHaveBeenCalledTimes(1);
});

test('a listener that cannot be set up is reported', async () => {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  const error = new Error('native host unavailable');
  listenMock.mockRejectedValueOnce(error);
  createListenerGroup().add('remote-actions', () => {});
  await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('Listening to remote-actions failed:', error));
  warn.mockRestore();
});
