import { formatAccelerator, isFnAccelerator, normalizeFnAccelerator } from './accelerator';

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
