import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  acceleratorIdentity,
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

// The host grabs by its own parse of an accelerator: both read the same table of accelerators and the
// keys they name.
const tablePath = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'tests', 'fixtures', 'accelerators.json');
const table = JSON.parse(readFileSync(tablePath, 'utf8'));

test.each(table.same as [string, string][])('%j names the keys %j, as the host reads it', (accelerator, keys) => {
  expect(acceleratorIdentity(accelerator)).toBe(keys);
});
