import { act, renderHook } from '@testing-library/react';
import { currentLanguage, onLanguageChange, setCurrentLanguage, t, useTranslation } from './i18n';

afterEach(() => {
  setCurrentLanguage('en');
});

describe('t', () => {
  test('starts in English', () => {
    expect(currentLanguage()).toBe('en');
    expect(t('nav.home')).toBe('Home');
  });

  test.each([
    ['fills the word', 'dictionary.removeWord', { word: 'Velora' }, undefined, 'Remove Velora'],
    ['keeps {{word}} without a value', 'dictionary.removeWord', undefined, undefined, 'Remove {{word}}'],
    [
      'leaves the selection for the prompt templating',
      'commands.newCommandPrompt',
      undefined,
      undefined,
      'Rewrite {{selected_text}} in a clearer way. Return only the result.',
    ],
    ['uses the language given with the call', 'nav.shortcuts', undefined, 'es', 'Atajos'],
    ['sanitises the language given with the call', 'nav.home', undefined, 'fr-CA', 'Accueil'],
    ['reads an unsupported language as English', 'nav.home', undefined, 'de', 'Home'],
    ['gives an unknown key back', 'nav.nowhere', undefined, 'fr', 'nav.nowhere'],
  ])('%s', (_case, key, vars, lang, expected) => {
    expect(t(key, vars, lang)).toBe(expected);
  });

  test('follows the current language unless one is given', () => {
    setCurrentLanguage('fr');
    expect(t('updater.available', { version: '2.0.1' })).toBe(
      'La version 2.0.1 est disponible et en cours de téléchargement.',
    );
    expect(t('builtinCommands.summarize.prompt', undefined, 'en')).toMatch(/^Summarize the following text/);
    expect(t('builtinCommands.summarize.prompt')).toMatch(/^Résumez le texte suivant/);
  });
});

describe('language changes', () => {
  test('notify subscribers once per actual change, with the sanitised code', () => {
    const seen: string[] = [];
    const unsubscribe = onLanguageChange((lang) => seen.push(lang));
    setCurrentLanguage('es-MX');
    setCurrentLanguage('es');
    setCurrentLanguage('de');
    unsubscribe();
    setCurrentLanguage('fr');
    expect(seen).toEqual(['es', 'en']);
    expect(currentLanguage()).toBe('fr');
  });

  test('useTranslation re-renders with the new language', () => {
    const { result, unmount } = renderHook(() => useTranslation());
    expect(result.current.language).toBe('en');
    expect(result.current.t('nav.permissions')).toBe('Permissions');

    act(() => setCurrentLanguage('fr'));
    expect(result.current.language).toBe('fr');
    expect(result.current.t('nav.permissions')).toBe('Autorisations');
    expect(result.current.t('nav.permissions', undefined, 'es')).toBe('Permisos');
    unmount();
  });
});
