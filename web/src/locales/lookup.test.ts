import { fillPlaceholders, lookUp, type TextTree } from './lookup';

describe('fillPlaceholders', () => {
  test.each([
    ['fills a named value', 'Remove {{word}}', { word: 'Velora' }, 'Remove Velora'],
    ['allows blanks inside the braces', 'v{{ version }} / {{\tversion}}', { version: '1.2' }, 'v1.2 / 1.2'],
    ['writes numbers as text', 'Version {{version}}', { version: 3 }, 'Version 3'],
    ['keeps unknown placeholders as written', 'Hi {{ name }} and {{other}}', { word: 'x' }, 'Hi {{ name }} and {{other}}'],
    ['does not re-read inserted values', '{{a}} {{b}}', { a: '{{b}}', b: 'B' }, '{{b}} B'],
    ['inserts values without escaping or $ patterns', '<{{v}}>', { v: '<b>$& $1 "q"</b>' }, '<<b>$& $1 "q"</b>>'],
    ['ignores inherited names', '{{constructor}} {{toString}}', {}, '{{constructor}} {{toString}}'],
    ['fills an empty string', 'a{{x}}b', { x: '' }, 'ab'],
    ['handles a stray outer brace', '{{{word}}}', { word: 'w' }, '{w}'],
  ])('%s', (_case, text, values, expected) => {
    expect(fillPlaceholders(text, values)).toBe(expected);
  });

  test('leaves every placeholder when no values are given', () => {
    expect(fillPlaceholders('Rewrite {{selected_text}} with {{ tone }}.')).toBe('Rewrite {{selected_text}} with {{ tone }}.');
  });
});

describe('lookUp', () => {
  const fallback: TextTree = {
    nav: { home: 'Home', about: 'About' },
    dictionary: { removeWord: 'Remove {{word}}' },
  };
  const partial: TextTree = {
    nav: { home: 'Accueil' },
    dictionary: {},
  };

  test.each([
    ['the chosen table wins', 'nav.home', undefined, 'Accueil'],
    ['a key missing there falls back', 'nav.about', undefined, 'About'],
    ['the fallback text is filled too', 'dictionary.removeWord', { word: 'Parlex' }, 'Remove Parlex'],
    ['a key missing everywhere gives the key', 'nav.settings', undefined, 'nav.settings'],
    ['a group is no text', 'nav', undefined, 'nav'],
    ['a path through a text is no text', 'nav.home.title', undefined, 'nav.home.title'],
    ['inherited names are no keys', 'nav.constructor', undefined, 'nav.constructor'],
    ['the empty key gives itself', '', undefined, ''],
  ])('%s', (_case, key, values, expected) => {
    expect(lookUp(partial, fallback, key, values)).toBe(expected);
  });
});
