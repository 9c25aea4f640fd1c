import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { useState } from 'react';
import { Select } from './Select';

MotionGlobalConfig.skipAnimations = true;
afterEach(cleanup);

const OPTIONS = [
  { value: 'en', label: 'English' },
  { value: 'fr', label: 'French' },
  { value: 'es', label: 'Spanish', disabled: true },
];

function Harness({ onChange }: { onChange: (value: string) => void }) {
  const [value, setValue] = useState('en');
  return (
    <div>
      <p>outside</p>
      <Select
        aria-label="Language"
        value={value}
        options={OPTIONS}
        onChange={(next) => {
          onChange(next);
          setValue(next);
        }}
      />
    </div>
  );
}

function setUp() {
  const onChange = vi.fn();
  const pageKeys = vi.fn();
  const listenPage = (event: KeyboardEvent) => pageKeys(event.key, event.defaultPrevented);
  window.addEventListener('keydown', listenPage);
  render(<Harness onChange={onChange} />);
  const button = screen.getByRole('combobox', { name: 'Language' });
  return { onChange, pageKeys, button, stop: () => window.removeEventListener('keydown', listenPage) };
}

test('Escape in an open list closes only the list; on the closed select it reaches the page', async () => {
  const { button, pageKeys, stop } = setUp();
  fireEvent.keyDown(button, { key: 'ArrowDown' });
  expect(screen.getByRole('listbox')).toBeTruthy();

  fireEvent.keyDown(button, { key: 'Escape' });
  await waitFor(() => expect(screen.queryByRole('listbox')).toBeNull());
  fireEvent.keyDown(button, { key: 'Escape' });
  expect(pageKeys.mock.calls).toEqual([
    ['ArrowDown', true],
    ['Escape', true],
    ['Escape', false],
  ]);
  stop();
});

test('shows the chosen label, marks it selected, chooses by click and ignores disabled options', async () => {
  const { button, onChange, stop } = setUp();
  expect(button.textContent).toBe('English');
  fireEvent.click(button);
  expect(button.getAttribute('aria-expanded')).toBe('true');
  expect(screen.getByRole('option', { name: 'English' }).getAttribute('aria-selected')).toBe('true');

  fireEvent.click(screen.getByRole('option', { name: 'Spanish' }));
  expect(onChange).not.toHaveBeenCalled();
  fireEvent.click(screen.getByRole('option', { name: 'French' }));
  expect(onChange).toHaveBeenCalledWith('fr');
  await waitFor(() => expect(screen.queryByRole('listbox')).toBeNull());
  expect(button.textContent).toBe('French');
  stop();
});

test('a pointer press outside closes the list without a change', async () => {
  const { button, onChange, stop } = setUp();
  fireEvent.click(button);
  fireEvent.pointerDown(screen.getByText('outside'));
  await waitFor(() => expect(screen.queryByRole('listbox')).toBeNull());
  expect(onChange).not.toHaveBeenCalled();
  stop();
});

test.each([
  // keys pressed on the button, the value chosen, whether the list is still open
  [['ArrowDown', 'ArrowDown', 'ArrowDown'], [], true],
  [['ArrowDown', 'ArrowDown', 'Enter'], [['fr']], false],
  [['ArrowDown', 'ArrowDown', ' '], [['fr']], false],
  [['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'], [], false],
  [['ArrowDown', 'ArrowDown', 'Escape'], [], false],
  [['Enter', 'ArrowUp', 'Enter'], [['fr']], false],
] as const)('keys %j choose %j: the arrows only move the highlight', async (keys, chosen, stillOpen) => {
  const { button, onChange, stop } = setUp();
  for (const key of keys) fireEvent.keyDown(button, { key });
  expect(onChange.mock.calls).toEqual(chosen);
  if (stillOpen) expect(screen.getByRole('listbox')).toBeTruthy();
  else await waitFor(() => expect(screen.queryByRole('listbox')).toBeNull());
  expect(button.textContent).toBe(chosen.length > 0 ? 'French' : 'English');
  stop();
});

test('the highlighted option is the active descendant of the button', () => {
  const { button, stop } = setUp();
  fireEvent.keyDown(button, { key: 'ArrowDown' });
  const activeOption = () => document.getElementById(button.getAttribute('aria-activedescendant') ?? '')?.textContent;
  expect(activeOption()).toBe('English');
  fireEvent.keyDown(button, { key: 'ArrowDown' });
  expect(activeOption()).toBe('French');
  stop();
});

test('a value that is no option shows the placeholder', async () => {
  render(<Select aria-label="Tone" value="zz" options={OPTIONS} onChange={() => undefined} />);
  expect(screen.getByRole('combobox', { name: 'Tone' }).textContent).toBe('Select…');
});
