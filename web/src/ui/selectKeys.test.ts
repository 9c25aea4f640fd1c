import { selectKeyOutcome, steppedValue, type SelectOption } from './selectKeys';

const LANGUAGES: SelectOption[] = [
  { value: 'en', label: 'English' },
  { value: 'fr', label: 'French' },
  { value: 'es', label: 'Spanish' },
];
const WITH_DISABLED: SelectOption[] = [
  { value: 'a', label: 'A' },
  { value: 'b', label: 'B', disabled: true },
  { value: 'c', label: 'C' },
  { value: 'd', label: 'D', disabled: true },
];

describe('keys on the select button', () => {
  test.each([
    // key, open before, options, value, outcome
    ['ArrowDown', false, LANGUAGES, 'es', { open: true }],
    ['ArrowUp', false, LANGUAGES, 'en', { open: true }],
    ['ArrowDown', true, LANGUAGES, 'en', { open: true, choose: 'fr' }],
    ['ArrowUp', true, LANGUAGES, 'fr', { open: true, choose: 'en' }],
    ['ArrowDown', true, LANGUAGES, 'es', { open: true, choose: 'en' }],
    ['ArrowUp', true, LANGUAGES, 'en', { open: true, choose: 'es' }],
    ['ArrowDown', true, WITH_DISABLED, 'a', { open: true, choose: 'c' }],
    ['ArrowDown', true, WITH_DISABLED, 'c', { open: true, choose: 'a' }],
    ['ArrowUp', true, WITH_DISABLED, 'a', { open: true, choose: 'c' }],
    ['ArrowDown', true, LANGUAGES, 'de', { open: true, choose: 'en' }],
    ['ArrowUp', true, LANGUAGES, 'de', { open: true, choose: 'es' }],
    ['ArrowDown', true, [LANGUAGES[0]], 'en', { open: true }],
    ['ArrowDown', true, [], 'en', { open: true }],
    ['Enter', false, LANGUAGES, 'en', { open: true }],
    ['Enter', true, LANGUAGES, 'en', { open: false }],
    [' ', false, LANGUAGES, 'en', { open: true }],
    [' ', true, LANGUAGES, 'en', { open: false }],
    ['Escape', true, LANGUAGES, 'en', { open: false }],
    ['Escape', false, LANGUAGES, 'en', null],
    ['Tab', true, LANGUAGES, 'en', null],
    ['a', false, LANGUAGES, 'en', null],
  ] as const)('%j with the list open=%s', (key, open, options, value, outcome) => {
    expect(selectKeyOutcome(key, open, options, value)).toEqual(outcome);
  });
});

test('a list whose every other option is disabled never moves', () => {
  expect(steppedValue([{ value: 'x', label: 'X' }, { value: 'y', label: 'Y', disabled: true }], 'x', 1)).toBeUndefined();
});
