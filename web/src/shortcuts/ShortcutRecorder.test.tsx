import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';

vi.mock('../native/globalShortcuts', async (original) => ({
  ...(await original<typeof import('../native/globalShortcuts')>()),
  layoutKeys: vi.fn(async () => [{ name: '1', symbols: ['&', '1', '', ''] }]),
}));

const { ShortcutRecorder } = await import('./ShortcutRecorder');

afterEach(cleanup);

function Harness({ initial, events }: { initial: string; events: unknown[] }) {
  const [value, setValue] = useState(initial);
  return (
    <div>
      <p>outside</p>
      <ShortcutRecorder
        value={value}
        onChange={(next) => {
          events.push(['change', next]);
          setValue(next ?? '');
        }}
        onRecordingChange={(recording) => events.push(['recording', recording])}
        onRefusal={(refusal) => refusal && events.push(['refused', refusal])}
        placeholder="Press keys"
        recordLabel="Record shortcut"
        recordingLabel="Recording…"
        clearLabel="Clear"
        clearAriaLabel="Clear the Dictation shortcut"
        aria-label="Dictation"
      />
    </div>
  );
}

async function recorder(initial = 'CmdOrCtrl+Shift+Space') {
  const events: unknown[] = [];
  const page = vi.fn();
  const listenPage = (event: KeyboardEvent) => page(event.key);
  window.addEventListener('keydown', listenPage);
  const view = render(<Harness initial={initial} events={events} />);
  const button = screen.getByRole('button', { name: /^Dictation / });
  await act(async () => fireEvent.click(button));
  return { events, page, button, view, stop: () => window.removeEventListener('keydown', listenPage) };
}

const shown = () => screen.getByTestId('recorder-keys').textContent;

test('a recording takes the keys before the page, shows the modifiers held, and ends with the combination', async () => {
  const { events, page, stop } = await recorder();
  expect(shown()).toBe('Recording…');
  fireEvent.keyDown(window, { key: 'Control', ctrlKey: true });
  fireEvent.keyDown(window, { key: 'Shift', ctrlKey: true, shiftKey: true });
  expect(shown()).toBe('Ctrl+Shift …');
  fireEvent.keyDown(window, { key: '1', code: 'Digit1', ctrlKey: true, shiftKey: true, repeat: true });
  expect(events).toEqual([['recording', true]]);
  fireEvent.keyDown(window, { key: '1', code: 'Digit1', ctrlKey: true, shiftKey: true });
  expect(events).toEqual([['recording', true], ['change', 'Ctrl+Shift+1'], ['recording', false]]);
  expect(shown()).toBe('Ctrl+Shift+1');
  expect(page).not.toHaveBeenCalled();
  stop();
});

test.each([
  ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' })],
  ['a second click', () => fireEvent.click(screen.getByRole('button', { name: /^Dictation / }))],
  ['a press outside', () => fireEvent.pointerDown(screen.getByText('outside'))],
])('%s ends the recording without a change', async (_name, end) => {
  const { events, page, stop } = await recorder();
  act(end);
  expect(events).toEqual([['recording', true], ['recording', false]]);
  expect(shown()).toBe('Ctrl+Shift+Space');
  expect(page).not.toHaveBeenCalled();
  stop();
});

test('refused keys keep it recording and say why; the Fn key completes it; the clear button empties it', async () => {
  const { events, stop } = await recorder();
  fireEvent.keyDown(window, { key: '!', code: 'Digit1', shiftKey: true });
  fireEvent.keyDown(window, { key: 'k', code: 'KeyK' });
  fireEvent.keyUp(window, { key: 'k', code: 'KeyK' });
  fireEvent.keyDown(window, { key: 'Fn', code: 'Fn' });
  expect(events).toEqual([
    ['recording', true],
    ['refused', 'shiftAlone'],
    ['refused', 'needsModifier'],
    ['change', 'Fn'],
    ['recording', false],
  ]);
  fireEvent.pointerDown(screen.getByRole('button', { name: 'Clear the Dictation shortcut' }));
  expect(events[events.length - 1]).toEqual(['change', null]);
  expect(shown()).toBe('Press keys');
  expect(screen.queryByRole('button', { name: 'Clear the Dictation shortcut' })).toBeNull();
  stop();
});

test('a recorder that goes away while recording gives the shortcuts back', async () => {
  const { events, view, stop } = await recorder();
  view.unmount();
  expect(events).toEqual([['recording', true], ['recording', false]]);
  stop();
});
