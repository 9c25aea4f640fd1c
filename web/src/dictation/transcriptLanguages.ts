// Dictation languages: the codes the transcription accepts and their names inside prompts.

import { t } from '../locales/i18n';

/** Dictation language codes, in the order the Providers page offers them. */
export const DICTATION_LANGUAGES = ['auto', 'en', 'fr', 'es', 'de', 'it', 'pt', 'nl', 'zh', 'ja'] as const;

export type DictationLanguage = (typeof DICTATION_LANGUAGES)[number];

function isDictationLanguage(value: unknown): value is DictationLanguage {
  return (DICTATION_LANGUAGES as readonly unknown[]).includes(value);
}

/** A stored language setting as a known code; anything else becomes "auto". */
export function normalizeDictationLanguage(value: unknown): DictationLanguage {
  return isDictationLanguage(value) ? value : 'auto';
}

/** The `language` sent with a transcription: absent for "auto". */
export function transcriptionLanguage(code: string): string | undefined {
  return code === 'auto' ? undefined : code;
}

/** How prompts name the language, in the given interface language; unknown codes name "auto". */
export function languagePromptName(code: string, uiLanguage: string): string {
  return t(`languages.prompts.${isDictationLanguage(code) ? code : 'auto'}`, undefined, uiLanguage);
}
