import { chooseRole } from './role';

test.each([
  ['bar', '', 'bar'],
  ['bar', '?window=main', 'bar'],
  ['main', '?window=bar', 'bar'],
  ['', '?x=1&window=bar', 'bar'],
  ['main', '', 'main'],
  ['main', '?window=Bar', 'main'],
  ['', '', 'main'],
] as const)('label "%s" with query "%s" takes the %s role', (label, search, role) => {
  expect(chooseRole(label, search)).toBe(role);
});
