export type UiLanguage = 'en' | 'fr' | 'es';

/** Interface languages in the order the language selector lists them; English is the fallback. */
export const UI_LANGUAGES: readonly UiLanguage[] = ['en', 'fr', 'es'];

function supportedPrimary(code: string): UiLanguage | undefined {
  const primary = code.toLowerCase().split('-')[0];
  return (UI_LANGUAGES as readonly string[]).includes(primary) ? (primary as UiLanguage) : undefined;
}

/** Turns any stored or given code into an interface language: "fr-CA" gives fr, "de-DE" or nothing gives en. */
export function sanitizeLanguage(code: unknown): UiLanguage {
  if (typeof code !== 'string') return 'en';
  return supportedPrimary(code) ?? 'en';
}

/** The first of the system's preferred languages, then its primary language, that the interface speaks; else en. */
export function systemDefaultLanguage(): UiLanguage {
  if (typeof navigator === 'undefined') return 'en';
  const candidates: unknown[] = [...(navigator.languages ?? []), navigator.language];
  for (const code of candidates) {
    if (typeof code !== 'string') continue;
    const language = supportedPrimary(code);
    if (language) return language;
  }
  return 'en';
}
