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
    ['CmdOrCtrl+Shift+Space', '⌘⇧Space'],
    ['Ctrl+Alt+Shift+K', '⌃⌥⇧K'],
    ['Cmd+Super+Meta+Control+Option+F8', '⌘⌘⌘⌃⌥F8'],
    ['Shift+ArrowUp', '⇧↑'],
    ['ArrowDown+ArrowLeft+ArrowRight', '↓←→'],
    ['Fn', 'Fn'],
    ['CmdOrCtrl+/', '⌘/'],
    ['shift+k', 'shiftk'],
    ['', ''],
  ])('%j shows as %j', (accelerator, shown) => {
    expect(formatAccelerator(accelerator)).toBe(shown);
  });
});
