import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { BarRoot } from './BarRoot';
import { callsOf, commandNames, listenerCount, resetFakeHost, sendNativeEvent } from './fakeHost';


beforeEach(resetFakeHost);

async function renderBar() {
  const view = render(<BarRoot />);
  await waitFor(() => expect(listenerCount('dictation-state')).toBe(1));
  return view;
}

const sendState = (state: unknown) => act(() => sendNativeEvent('dictation-state', state));
const presenceBar = () => screen.queryByRole('button', { name: 'Show Parlex' });

test('before any state the presence bar shows; a click asks for the dashboard', async () => {
  await renderBar();
  const bar = presenceBar()!;
  expect(bar.getAttribute('title')).toBe('Show Parlex');

  fireEvent.click(bar);

  await waitFor(() => expect(commandNames()).toEqual(['open_main_dashboard']));
});

test.each([
  ['listening', { active: true, level: 0.3, stage: null, error: null }, 'Stop & insert'],
  ['transcribing, with no error member', { active: true, level: 0, stage: 'transcribing' }, 'Transcribing…'],
  ['an error after the dictation ended', { active: false, level: 0, stage: null, error: 'Microphone lost' }, 'Microphone lost'],
])('%s shows the HUD', async (_name, state, text) => {
  await renderBar();
  sendState(state);
  expect(screen.getByText(text)).toBeTruthy();
  expect(presenceBar()).toBeNull();
});

test('the HUD stays with its error until a state with both active and error cleared arrives', async () => {
  await renderBar();
  sendState({ active: true, level: 0, stage: null, error: 'Microphone lost' });
  sendState({ active: false, level: 0, stage: null, error: 'Microphone lost' });
  expect(screen.getByText('Microphone lost')).toBeTruthy();

  sendState({ active: false, level: 0, stage: null, error: null });

  expect(presenceBar()).not.toBeNull();
});

test.each([
  ['Stop & insert', { active: true, level: 0.5, stage: null, error: null }, 'dictation-stop'],
  ['Dismiss', { active: true, level: 0, stage: null, error: 'Too short' }, 'dictation-dismiss'],
  ['Try again', { active: true, level: 0, stage: null, error: 'Could not reach the service.', retry: true }, 'dictation-retry'],
  [
    'Open Providers',
    { active: false, level: 0, stage: null, error: 'Could not reach the AI backend. Check the connection and try again.' },
    'dictation-open-providers',
  ],
])('"%s" sends its request to the main window', async (button, state, event) => {
  await renderBar();
  sendState(state);

  fireEvent.click(screen.getByRole('button', { name: button }));

  await waitFor(() => expect(callsOf('emit_to')).toEqual([{ target: 'main', event, payload: null }]));
  expect(commandNames()).toEqual(['emit_to']);
});

test('unmounting stops listening', async () => {
  const { unmount } = await renderBar();
  unmount();
  expect(listenerCount('dictation-state')).toBe(0);
});
