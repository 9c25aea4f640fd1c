// Delivering a finished text to the application the user was working in: bring it back to the
// front, let it settle, and have the native host insert. The host chooses how for the application
// it finds in front (terminals take their own paste chord). Where the desktop does not let Parlex
// paste (remote control refused), the host leaves the text on the clipboard and the user is told to
// paste it: never a silent loss.
import { t } from '../locales/i18n';
import { notify } from '../updates/notify';
import { call } from './host';
import type { InsertionOutcome, InsertionStrategy } from './hostApi';

export type { InsertionStrategy } from './hostApi';

/** How long an application the host could not confirm in front gets to come there, in milliseconds. */
const ACTIVATION_DELAY_MS = 120;

/** Gives an application just brought to the front the time to settle before it receives text. */
export const settleAfterActivation = () => new Promise<void>((resolve) => setTimeout(resolve, ACTIVATION_DELAY_MS));

/** Brings the application's topmost window to the front; a failed call counts as false. */
export async function activateApp(appIdentifier: string): Promise<boolean> {
  try {
    return await call('activate_app', { appIdentifier });
  } catch (error) {
    console.warn('activateApp failed:', error);
    return false;
  }
}

/** Tells the user to paste a text the host could only leave on the clipboard. */
async function tellWhenLeftOnClipboard(outcome: InsertionOutcome): Promise<InsertionOutcome> {
  if (outcome === 'onClipboard') await notify(t('notifications.onClipboardTitle'), t('notifications.onClipboardBody'));
  return outcome;
}

/** Inserts at the caret of the focused field, or after its selection with `afterSelection`. */
export async function insertText(
  text: string,
  { strategy = 'auto', afterSelection = false }: { strategy?: InsertionStrategy; afterSelection?: boolean } = {},
): Promise<InsertionOutcome> {
  return tellWhenLeftOnClipboard(await call('insert_text', afterSelection ? { text, strategy, afterSelection } : { text, strategy }));
}

export async function replaceSelectedText(text: string, strategy: InsertionStrategy = 'auto'): Promise<InsertionOutcome> {
  return tellWhenLeftOnClipboard(await call('replace_selected_text', { text, strategy }));
}

/**
 * Brings the remembered application back to the front; nothing happens without an identifier. The
 * host answers `activate_app` once the desktop reports the application active (the window manager's
 * active window, or the focus the accessibility bus reports), which is all the text needs: the fixed
 * settling time is waited only when the host could not confirm it. Resolves with the identifier, or
 * "" when none was remembered.
 */
export async function refocusTarget(appIdentifier: string | null | undefined): Promise<string> {
  const target = appIdentifier ?? '';
  if (target === '') return '';
  if (!(await activateApp(target))) await settleAfterActivation();
  return target;
}

/** The insertion sequence: refocus the target, then insert the text there. */
export async function insertIntoTarget(text: string, appIdentifier: string | null | undefined): Promise<InsertionOutcome> {
  await refocusTarget(appIdentifier);
  return insertText(text);
}

/** The insertion sequence for a command result that replaces the target's selection. */
export async function replaceSelectionInTarget(text: string, appIdentifier: string | null | undefined): Promise<InsertionOutcome> {
  await refocusTarget(appIdentifier);
  return replaceSelectedText(text);
}
