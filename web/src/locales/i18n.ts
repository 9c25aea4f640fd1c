import { useCallback, useSyncExternalStore } from 'react';
import { en, type LocaleTable } from './en';
import { es } from './es';
import { fr } from './fr';
import { sanitizeLanguage, type UiLanguage } from './language';
import { lookUp, type PlaceholderValues } from './lookup';

export { UI_LANGUAGES, sanitizeLanguage, systemDefaultLanguage, type UiLanguage } from './language';
export type { PlaceholderValues } from './lookup';

type LanguageListener = (language: UiLanguage) => void;

const TABLES: Record<UiLanguage, LocaleTable> = { en, fr, es };

let current: UiLanguage = 'en';
const listeners = new Set<LanguageListener>();

/**
 * The text of a dotted key in the given language, else in the current one, with
 * English as the fallback and the given values filled into its placeholders.
 */
export function t(key: string, vars?: PlaceholderValues, lang?: string): string {
  const language = lang === undefined ? current : sanitizeLanguage(lang);
  return lookUp(TABLES[language], TABLES.en, key, vars);
}

export function currentLanguage(): UiLanguage {
  return current;
}

/** Switches the interface language and tells every subscriber, when it actually changes. */
export function setCurrentLanguage(code: string): void {
  const next = sanitizeLanguage(code);
  if (next === current) return;
  current = next;
  for (const listener of [...listeners]) listener(next);
}

/** Subscribes to interface language changes; returns the unsubscribe function. */
export function onLanguageChange(listener: LanguageListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** The current language and a lookup bound to it; the calling view re-renders when the language changes. */
export function useTranslation(): {
  t: (key: string, vars?: PlaceholderValues, lang?: string) => string;
  language: UiLanguage;
} {
  const language = useSyncExternalStore(onLanguageChange, currentLanguage);
  const translate = useCallback(
    (key: string, vars?: PlaceholderValues, lang?: string) => t(key, vars, lang ?? language),
    [language],
  );
  return { t: translate, language };
}
