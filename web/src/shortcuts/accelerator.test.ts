import {
  acceleratorKeys,
  formatAccelerator,
  isFnAccelerator,
  normalizeFnAccelerator,
  sameAccelerator,
} from './accelerator';

describe('Fn spellings', () => {
  test.each([
    ['fn', 'Fn'],
    ['FN', 'Fn'],
    ['  Function ', 'Fn'],
    ['GLOBE', 'Fn'],
    ['Fn', 'Fn'],
    [' CmdOrCtrl+Shift+K ', ' CmdOrCtrl+Shift+K '],
    ['Ctrl+Fn', 'Ctrl+Fn'],
    ['', ''],
  ])('%j normalises to %j', (input, expected) => {
    expect(normalizeFnAccelerator(input)).toBe(expected);
    expect(isFnAccelerator(input)).toBe(expected === 'Fn');
  });
});

describe('display form', () => {
  test.each([
    ['CmdOrCtrl+Shift+Space', 'Ctrl+Shift+Space'],
    ['Ctrl+Alt+Shift+K', 'Ctrl+Alt+Shift+K'],
    ['Cmd+Meta+Control+Option+F8', 'Super+Super+Ctrl+Alt+F8'],
    ['super+alt+k', 'Super+Alt+k'],
    ['Shift+ArrowUp', 'Shift+Up'],
    ['ArrowDown+ArrowLeft+ArrowRight', 'Down+Left+Right'],
    ['Fn', 'Fn'],
    ['CmdOrCtrl+/', 'Ctrl+/'],
    ['Ctrl++', 'Ctrl++'],
    ['+', '+'],
    ['', ''],
  ])('%j shows as %j', (accelerator, shown) => {
    expect(formatAccelerator(accelerator)).toBe(shown);
  });
});

test.each([
  ['CmdOrCtrl+Shift+G', ['Ctrl', 'Shift', 'G']],
  ['Super+Alt+ArrowUp', ['Super', 'Alt', 'Up']],
  ['Ctrl++', ['Ctrl', '+']],
  ['', []],
])('keys of %j', (accelerator, keys) => {
  expect(acceleratorKeys(accelerator)).toEqual(keys);
});

describe('the same combination, whatever the spelling', () => {
  test.each([
    ['CmdOrCtrl+Shift+K', 'Ctrl+Shift+K', true],
    ['shift+control+k', 'Ctrl+Shift+K', true],
    ['Meta+Option+ArrowUp', 'Super+Alt+Up', true],
    ['Ctrl+Return', 'Ctrl+Enter', true],
    ['fn', ' Globe ', true],
    ['Ctrl+Shift+K', 'Ctrl+K', false],
    ['Super+K', 'Ctrl+K', false],
    ['Ctrl+Alt+K', 'Ctrl+Alt+J', false],
    ['', '', false],
  ])('%j and %j: %s', (a, b, same) => {
    expect(sameAccelerator(a, b)).toBe(same);
  });
});
