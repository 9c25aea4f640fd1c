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
    // key, open before, options, value, highlighted, outcome
    ['ArrowDown', false, LANGUAGES, 'es', undefined, { open: true, active: 'es' }],
    ['ArrowUp', false, LANGUAGES, 'de', undefined, { open: true, active: 'en' }],
    ['ArrowDown', false, WITH_DISABLED, 'b', undefined, { open: true, active: 'a' }],
    ['ArrowDown', true, LANGUAGES, 'en', 'en', { open: true, active: 'fr' }],
    ['ArrowDown', true, LANGUAGES, 'en', 'fr', { open: true, active: 'es' }],
    ['ArrowUp', true, LANGUAGES, 'fr', 'fr', { open: true, active: 'en' }],
    ['ArrowDown', true, LANGUAGES, 'es', 'es', { open: true, active: 'en' }],
    ['ArrowUp', true, LANGUAGES, 'en', 'en', { open: true, active: 'es' }],
    ['ArrowDown', true, WITH_DISABLED, 'a', 'a', { open: true, active: 'c' }],
    ['ArrowDown', true, WITH_DISABLED, 'a', 'c', { open: true, active: 'a' }],
    ['ArrowUp', true, WITH_DISABLED, 'a', 'a', { open: true, active: 'c' }],
    ['ArrowDown', true, LANGUAGES, 'de', undefined, { open: true, active: 'en' }],
    ['ArrowUp', true, LANGUAGES, 'de', undefined, { open: true, active: 'es' }],
    ['ArrowDown', true, [LANGUAGES[0]], 'en', 'en', { open: true, active: 'en' }],
    ['ArrowDown', true, [], 'en', undefined, { open: true }],
    ['Enter', false, LANGUAGES, 'fr', undefined, { open: true, active: 'fr' }],
    ['Enter', true, LANGUAGES, 'en', 'fr', { open: false, choose: 'fr' }],
    ['Enter', true, LANGUAGES, 'en', 'en', { open: false }],
    [' ', false, LANGUAGES, 'en', undefined, { open: true, active: 'en' }],
    [' ', true, LANGUAGES, 'en', 'es', { open: false, choose: 'es' }],
    [' ', true, WITH_DISABLED, 'a', 'b', { open: false }],
    ['Escape', true, LANGUAGES, 'en', 'fr', { open: false }],
    ['Escape', false, LANGUAGES, 'en', undefined, null],
    ['Tab', true, LANGUAGES, 'en', 'fr', null],
    ['a', false, LANGUAGES, 'en', undefined, null],
  ] as const)('%j with the list open=%s, value %s, highlight %s', (key, open, options, value, active, outcome) => {
    expect(selectKeyOutcome(key, open, options, value, active)).toEqual(outcome);
  });
});

test('a list whose every other option is disabled never moves', () => {
  expect(steppedValue([{ value: 'x', label: 'X' }, { value: 'y', label: 'Y', disabled: true }], 'x', 1)).toBeUndefined();
});
