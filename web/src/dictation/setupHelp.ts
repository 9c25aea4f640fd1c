// The failures the Providers page helps with: no AI backend answers, or it has no AI service set
// up. Their messages are Parlex's own, so a view that shows a failure recognises them by their text:
// the bar window gets a dictation's failure as its message only, in the language of the main
// window, which the bar follows only when it loads again.
import { t, UI_LANGUAGES } from '../locales/i18n';

const SETUP_MESSAGE_KEYS = ['errors.backendUnreachable', 'errors.backendNotConfigured'] as const;

/** Whether the failure shown is one that the Providers page helps to fix ("Open Providers"). */
export function pointsAtProviders(message: string | null | undefined): boolean {
  if (typeof message !== 'string') return false;
  return SETUP_MESSAGE_KEYS.some((key) => UI_LANGUAGES.some((language) => t(key, undefined, language) === message));
}
