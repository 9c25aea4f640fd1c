// Delivering a finished text to the application the user was working in: bring it back to the
// front, let it settle, choose how the native host should insert, and insert.
import { invoke } from './bridge';

export type InsertionStrategy = 'auto' | 'accessibility' | 'clipboard' | 'clipboardStrict' | 'typing';

const browserPatterns = [/^com\.google\.Chrome(?:\.|$)/];
const terminalPatterns = [/^com\.apple\.Terminal$/];
const editorAndTerminalPatterns = [
  /^com\.todesktop\.230313mzl4w4u92$/,
  /^com\.cursor(?:\.|$)/,
  /^com\.microsoft\.VSCode(?:\.|$)/,
  /^com\.googlecode\.iterm2$/,
  /^dev\.warp\.Warp(?:-|$)/,
  /^com\.mitchellh\.ghostty$/,
  /^com\.github\.wez\.wezterm$/,
  /^co\.zeit\.hyper$/,
];

const strategyLists: [RegExp[], InsertionStrategy][] = [
  [browserPatterns, 'clipboardStrict'],
  [terminalPatterns, 'typing'],
  [editorAndTerminalPatterns, 'clipboard'],
];

const defaultActivationDelayMs = 120;
const listedActivationDelayMs = 260;

const matchesAny = (patterns: RegExp[], appIdentifier: string) =>
  patterns.some((pattern) => pattern.test(appIdentifier));

/** The strategy for an application identifier: the first list that names it decides, else "auto". */
export function insertionStrategyFor(appIdentifier: string): InsertionStrategy {
  const listed = strategyLists.find(([patterns]) => matchesAny(patterns, appIdentifier));
  return listed ? listed[1] : 'auto';
}

/** How long the application gets to settle after being brought to the front, in milliseconds. */
export function activationDelayFor(appIdentifier: string): number {
  const listed = strategyLists.some(([patterns]) => matchesAny(patterns, appIdentifier));
  return listed ? listedActivationDelayMs : defaultActivationDelayMs;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Brings the application's topmost window to the front; a failed call counts as false. */
export async function activateApp(appIdentifier: string): Promise<boolean> {
  try {
    return await invoke<boolean>('activate_app', { appIdentifier });
  } catch (error) {
    console.warn('activateApp failed:', error);
    return false;
  }
}

export function insertText(text: string, strategy: InsertionStrategy = 'auto'): Promise<void> {
  return invoke<null>('insert_text', { text, strategy }).then(() => undefined);
}

export function replaceSelectedText(text: string, strategy: InsertionStrategy = 'auto'): Promise<void> {
  return invoke<null>('replace_selected_text', { text, strategy }).then(() => undefined);
}

/**
 * Brings the remembered application back to the front and waits for it to settle; nothing happens
 * without an identifier. Resolves with the identifier, or "" when none was remembered.
 */
export async function refocusTarget(appIdentifier: string | null | undefined): Promise<string> {
  const target = appIdentifier ?? '';
  if (target === '') return '';
  await activateApp(target);
  await sleep(activationDelayFor(target));
  return target;
}

/** The insertion sequence: refocus the target, then insert the text there. */
export async function insertIntoTarget(text: string, appIdentifier: string | null | undefined): Promise<void> {
  const target = await refocusTarget(appIdentifier);
  await insertText(text, insertionStrategyFor(target));
}

/** The insertion sequence for a command result that replaces the target's selection. */
export async function replaceSelectionInTarget(
  text: string,
  appIdentifier: string | null | undefined,
): Promise<void> {
  const target = await refocusTarget(appIdentifier);
  await replaceSelectedText(text, insertionStrategyFor(target));
}
