import { setCurrentLanguage } from '../locales/i18n';
import {
  DICTATION_LANGUAGES,
  languagePromptName,
  normalizeDictationLanguage,
  transcriptionLanguage,
} from './transcriptLanguages';

test('the dictation languages, in offer order', () => {
  expect(DICTATION_LANGUAGES).toEqual(['auto', 'en', 'fr', 'es', 'de', 'it', 'pt', 'nl', 'zh', 'ja']);
});

test.each([
  ['fr', 'fr'],
  ['auto', 'auto'],
  ['FR', 'auto'],
  ['fr-CA', 'auto'],
  ['ru', 'auto'],
  [null, 'auto'],
  [undefined, 'auto'],
  [3, 'auto'],
])('stored %s restores as %s', (stored, code) => {
  expect(normalizeDictationLanguage(stored)).toBe(code);
});

test.each([
  ['auto', undefined],
  ['fr', 'fr'],
  ['ja', 'ja'],
])('transcription language of %s is %s', (code, sent) => {
  expect(transcriptionLanguage(code)).toBe(sent);
});

describe('languagePromptName', () => {
  afterEach(() => setCurrentLanguage('en'));

  test.each([
    ['auto', 'en', 'the same language as the input'],
    ['de', 'en', 'German'],
    ['xx', 'en', 'the same language as the input'],
    ['de', 'fr', 'allemand'],
  ])('%s in %s is %s', (code, uiLanguage, name) => {
    expect(languagePromptName(code, uiLanguage)).toBe(name);
  });

  test('English names whatever the interface language', () => {
    setCurrentLanguage('es');
    expect(languagePromptName('auto', 'en')).toBe('the same language as the input');
  });
});
