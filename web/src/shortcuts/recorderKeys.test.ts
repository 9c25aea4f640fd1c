import type { LayoutKey } from '../native/globalShortcuts';
import { recorderOutcome, type RecordedKey } from './recorderKeys';

// Keys of the US and French layouts as the host lists them.
const us: LayoutKey[] = [
  { name: '1', symbols: ['1', '!', '', ''] },
  { name: 'A', symbols: ['a', 'A', '', ''] },
  { name: 'Q', symbols: ['q', 'Q', '', ''] },
  { name: ';', symbols: [';', ':', '', ''] },
];
const french: LayoutKey[] = [
  { name: '1', symbols: ['&', '1', '', ''] },
  { name: 'A', symbols: ['a', 'A', '', ''] },
  { name: 'Q', symbols: ['q', 'Q', '', ''] },
  { name: 'Ù', symbols: ['ù', '%', '', ''] },
];
const usRussian: LayoutKey[] = [{ name: 'Q', symbols: ['q', 'Q', 'й', 'Й'] }];

/** "Ctrl+Shift+D" style: the modifiers held, then the event's `key`. */
function event(held: string, key: string, code = ''): RecordedKey {
  const modifiers = held === '' ? [] : held.split('+');
  return {
    key,
    code,
    ctrlKey: modifiers.includes('Ctrl'),
    altKey: modifiers.includes('Alt'),
    shiftKey: modifiers.includes('Shift'),
    metaKey: modifiers.includes('Super'),
  };
}

test.each([
  // modifiers held, event.key, layout, outcome
  ['Ctrl+Shift', 'D', us, 'Ctrl+Shift+D'],
  ['Super+Alt', 'k', us, 'Super+Alt+K'],
  ['Super+Ctrl', 'k', us, 'Super+Ctrl+K'],
  ['', 'F8', us, 'F8'],
  ['Shift', 'F5', us, 'Shift+F5'],
  ['', 'Fn', us, 'Fn'],
  ['Ctrl+Alt', ' ', us, 'Ctrl+Alt+Space'],
  ['Ctrl', 'ArrowUp', us, 'Ctrl+ArrowUp'],
  ['Ctrl+Shift', '!', us, 'Ctrl+Shift+1'],
  ['Ctrl', ';', us, 'Ctrl+;'],
  // the French "A" key (the US "Q" place) records A; its digit key records the digit
  ['Ctrl', 'a', french, 'Ctrl+A'],
  ['Ctrl', 'q', french, 'Ctrl+Q'],
  ['Ctrl', '&', french, 'Ctrl+1'],
  ['Ctrl+Shift', '1', french, 'Ctrl+Shift+1'],
  ['Alt', 'ù', french, 'Alt+Ù'],
  // a second group's letter records the first group's name of the same key
  ['Alt', 'й', usRussian, 'Alt+Q'],
  // a character the layout list lacks records as typed, upper-cased where that stays one character
  ['Ctrl', 'ß', [], 'Ctrl+ß'],
  ['Ctrl', 'é', [], 'Ctrl+É'],
  // refused or not yet complete
  ['Shift', '!', us, 'shiftAlone'],
  ['Shift', 'A', us, 'shiftAlone'],
  ['Shift', ' ', us, 'shiftAlone'],
  ['', 'a', us, 'needsModifier'],
  ['', 'Enter', us, 'needsModifier'],
  ['', ' ', us, 'needsModifier'],
  ['Ctrl', 'Control', us, 'incomplete'],
  ['Ctrl+Shift', 'Shift', us, 'incomplete'],
  ['Ctrl', 'Tab', us, 'incomplete'],
  ['Ctrl', 'Dead', french, 'incomplete'],
])('%s with key %j records %s', (held, key, layout, expected) => {
  const outcome = recorderOutcome(event(held, key), layout);
  expect(outcome.kind === 'accepted' ? outcome.accelerator : outcome.kind).toBe(expected);
});
