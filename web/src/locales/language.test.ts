import { UI_LANGUAGES, sanitizeLanguage, systemDefaultLanguage } from './language';

test('the selector order is English, French, Spanish', () => {
  expect(UI_LANGUAGES).toEqual(['en', 'fr', 'es']);
});

describe('sanitizeLanguage', () => {
  test.each([
    [undefined, 'en'],
    [null, 'en'],
    [42, 'en'],
    ['', 'en'],
    ['fr', 'fr'],
    ['fr-CA', 'fr'],
    ['FR-CA', 'fr'],
    ['es-MX', 'es'],
    ['EN-gb', 'en'],
    ['de', 'en'],
    ['de-DE', 'en'],
    ['french', 'en'],
    ['pt-fr', 'en'],
  ])('%j gives %s', (code, expected) => {
    expect(sanitizeLanguage(code)).toBe(expected);
  });
});

describe('systemDefaultLanguage', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  test.each([
    ['German then French starts in French', ['de-DE', 'fr-FR'], 'de-DE', 'fr'],
    ['only German starts in English', ['de-DE', 'de'], 'de-DE', 'en'],
    ['the first supported preference wins', ['it', 'es-419', 'fr'], 'it', 'es'],
    ['the primary language is tried last', ['de', 'nl'], 'fr-BE', 'fr'],
    ['an empty preference list uses the primary language', [], 'ES', 'es'],
  ])('%s', (_case, languages, language, expected) => {
    vi.stubGlobal('navigator', { languages, language });
    expect(systemDefaultLanguage()).toBe(expected);
  });
});
