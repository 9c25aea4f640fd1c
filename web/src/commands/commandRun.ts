// Runs one command at a time on the text selected in another application: the request to the AI
// backend, the answer's finishing touches, and the result replaced, inserted after the selection,
// copied or shown for review. A run the user closes while the backend answers is cancelled, and a
// result that cannot be delivered stays on the result view, never lost.
import { requestCompletion } from '../dictation/aiBackend';
import { languagePromptName } from '../dictation/transcriptLanguages';
import { t } from '../locales/i18n';
import { call } from '../native/host';
import { activateApp, insertText, replaceSelectedText, settleAfterActivation } from '../native/insertion';
import { hideWindow, showCommandHud, showWindow } from '../native/windows';
import { effectiveDefaultTone } from '../store/defaultTone';
import type { PendingSelection } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { notify } from '../updates/notify';
import { answerText, finishAnswer } from './answerFormatting';
import { promptTextFor } from './builtinTexts';
import { usePaletteNotice } from './paletteNotice';
import { commandMessages } from './runMessages';
import type { CommandRecord, CommandRun } from './types';

export const RUN_TEMPERATURE = 0.4;
/** Wait before the progress pill replaces the palette, so the palette can leave first. */
export const PALETTE_EXIT_MS = 160;
/** The progress pill's fade-out before the window goes back to the presence bar. */
export const HUD_FADE_OUT_MS = 220;

const store = () => useSettingsStore.getState();
const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

// Each run gets a token; cancelling a run or starting the next one makes the token stale, and a
// flow whose token is stale touches nothing more. The run in progress holds `activeToken`.
let latestToken = 0;
let activeToken: number | null = null;
let applying = false;
let closing = false;

const isCurrent = (token: number) => token === latestToken && store().run !== null;

/** A run is under way, from its start until its result is applied, shown or it failed. */
export function isRunInProgress(): boolean {
  return activeToken !== null;
}

/** Cancels the run in progress: its answer, when it comes, is dropped, and a new run may start. */
function cancelRun(): void {
  latestToken++;
  activeToken = null;
}

function updateRun(token: number, changes: Partial<CommandRun>): void {
  const { run, setRun } = store();
  if (run && token === latestToken) setRun({ ...run, ...changes });
}

function failureMessage(failure: unknown, fallbackKey: string): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : t(fallbackKey);
}

/** How long the pill gets to take the keyboard focus it asked for. */
export const PILL_FOCUS_WAIT_MS = 600;
const FOCUS_POLL_MS = 10;

/**
 * Waits until the window manager has given this page the focus that the pill asked for (bounded): a
 * focus arriving late would take the target application's focus back just before the delivery.
 */
async function untilFocused(): Promise<void> {
  for (let waited = 0; !document.hasFocus() && waited < PILL_FOCUS_WAIT_MS; waited += FOCUS_POLL_MS) {
    await sleep(FOCUS_POLL_MS);
  }
}

/** Opens the palette with the no-selection line: there is nothing for a command to work on. */
function showNoSelection(): Promise<void> {
  usePaletteNotice.getState().setNotice(t('palette.noSelection'));
  store().setSurface('palette');
  return showWindow({ focus: true });
}

async function showProgress(token: number, command: CommandRecord): Promise<void> {
  if (command.outputMode === 'preview') {
    store().setSurface('result');
    await showWindow({ focus: true });
    return;
  }
  const fromPalette = store().surface === 'palette';
  store().setCommandHudReady(false);
  store().setSurface('processing');
  if (fromPalette) await sleep(PALETTE_EXIT_MS);
  if (token !== latestToken) return;
  await showCommandHud();
  if (token !== latestToken) return;
  store().setCommandHudReady(true);
  await untilFocused();
}

/** The request of a run, sent the moment the run starts; a command without instruction fails at once. */
function requestAnswer(selection: PendingSelection, command: CommandRecord): Promise<string> {
  if (promptTextFor(command).trim() === '') return Promise.reject(new Error(t('errors.commandNoInstruction')));
  const { providers } = store();
  const messages = commandMessages({
    command,
    input: selection.text,
    appIdentifier: selection.appIdentifier,
    windowTitle: selection.windowTitle,
    defaultTone: effectiveDefaultTone(providers.defaultTone),
    emailSignature: providers.emailSignature,
    userLanguage: languagePromptName('auto', 'en'),
  });
  return requestCompletion({ messages, temperature: RUN_TEMPERATURE }).then(answerText);
}

async function completeRun(token: number, answer: Promise<string>, command: CommandRecord): Promise<void> {
  let output: string;
  try {
    output = finishAnswer(command.id, await answer, store().providers.emailSignature);
  } catch (failure) {
    if (token !== latestToken) return;
    const message = failureMessage(failure, 'errors.commandRun');
    console.warn('Command failed:', failure);
    const run = store().run;
    if (run) updateRun(token, { streaming: false, error: message, output: run.output === '' ? message : run.output });
    await notify(t('notifications.commandFailedTitle'), message);
    return;
  }
  if (!isCurrent(token)) return;
  updateRun(token, { output, streaming: false });
  switch (command.outputMode) {
    case 'replace':
      await applyReplace(output);
      break;
    case 'insert':
      await applyInsert(output);
      break;
    case 'copy':
      await applyCopy(output);
      break;
    default:
      break;
  }
}

/**
 * Runs the command on the selection captured when the shortcut fired. Does nothing while another
 * run is under way. Without a captured selection the palette opens and says so: reading the
 * selection now would read Parlex's own window.
 */
export async function runCommand(command: CommandRecord): Promise<void> {
  if (activeToken !== null) return;
  const token = ++latestToken;
  activeToken = token;
  try {
    const selection = store().pendingSelection;
    if (selection) store().setPendingSelection(null);
    if (!selection || selection.text.trim() === '') {
      await showNoSelection();
      return;
    }
    usePaletteNotice.getState().setNotice(null);
    store().setRun({
      command,
      input: selection.text,
      output: '',
      appName: selection.appName,
      appIdentifier: selection.appIdentifier,
      streaming: true,
    });
    // The request goes out while the progress shows; its answer is taken only once the progress is
    // on screen, so a fast answer is never delivered before the pill has taken and given back the focus.
    const answer = requestAnswer(selection, command);
    answer.catch(() => undefined);
    await showProgress(token, command);
    if (token !== latestToken) return;
    await completeRun(token, answer, command);
  } finally {
    if (activeToken === token) activeToken = null;
  }
}

/**
 * Brings the run's application back to the front. False when it cannot be: no application was
 * remembered, or none of its windows is open any more. The text then stays with Parlex, never sent
 * to whatever window happens to have the focus.
 */
async function bringBackTarget(appIdentifier: string): Promise<boolean> {
  if (appIdentifier === '') return false;
  if (!(await activateApp(appIdentifier))) return false;
  await settleAfterActivation();
  return true;
}

/** Keeps the result on the result view with the error, so the user can still copy it. */
async function keepResultAfterFailure(message: string): Promise<void> {
  const { run, setRun, setSurface, setCommandHudClosing, setCommandHudReady } = store();
  if (!run) return;
  setRun({ ...run, error: message, streaming: false });
  setCommandHudClosing(false);
  setCommandHudReady(false);
  setSurface('result');
  await showWindow({ focus: true });
}

/**
 * After a delivery: the pill fades out, a result view goes away; either way back to the presence bar.
 * A surface the user brought out while the text was delivered (the dashboard from the tray) stays.
 */
async function endAfterDelivery(): Promise<void> {
  const { surface } = store();
  if (surface === 'processing') {
    await closeCommandHud();
    return;
  }
  store().setRun(null);
  if (surface !== 'result') return;
  store().setSurface('idle');
  await hideWindow();
}

async function deliver(text: string, mode: 'replace' | 'insert'): Promise<void> {
  if (applying) return;
  applying = true;
  const fallbackKey = mode === 'replace' ? 'errors.replaceSelection' : 'errors.insertCommandResult';
  try {
    const run = store().run;
    if (!run) return;
    // The text delivered is the result from now on: what the user edited survives a failure.
    if (text !== run.output) store().setRun({ ...run, output: text });
    if (store().surface === 'result') await hideWindow();
    if (!(await bringBackTarget(run.appIdentifier))) {
      console.warn('Command result not delivered: its application could not be brought back');
      await keepResultAfterFailure(t(fallbackKey));
      return;
    }
    if (mode === 'replace') await replaceSelectedText(text);
    else await insertText(text, { afterSelection: true });
    await endAfterDelivery();
  } catch (failure) {
    console.warn(`${mode === 'replace' ? 'applyReplace' : 'applyInsert'} failed:`, failure);
    await keepResultAfterFailure(failureMessage(failure, fallbackKey));
  } finally {
    applying = false;
  }
}

/** Brings the run's application back and replaces its selection with the text. */
export function applyReplace(text: string): Promise<void> {
  return deliver(text, 'replace');
}

/** Brings the run's application back and inserts the text after its selection. */
export function applyInsert(text: string): Promise<void> {
  return deliver(text, 'insert');
}

/** Puts the text on the clipboard, ends the run and says so. */
export async function applyCopy(text: string): Promise<void> {
  if (applying) return;
  applying = true;
  try {
    await call('write_clipboard', { text });
    await endAfterDelivery();
    await notify(t('notifications.copiedTitle'), t('notifications.commandResultCopiedBody'));
  } catch (failure) {
    console.warn('applyCopy failed:', failure);
    await keepResultAfterFailure(failureMessage(failure, 'errors.copyCommandResult'));
  } finally {
    applying = false;
  }
}

/** Ends the run; the progress pill fades out and the window goes back to the presence bar. */
export async function closeCommandHud(): Promise<void> {
  if (closing) return;
  const { surface, setRun, setSurface, setCommandHudClosing, setCommandHudReady } = store();
  if (surface !== 'processing') {
    setRun(null);
    setSurface('idle');
    return;
  }
  closing = true;
  try {
    setCommandHudClosing(true);
    await sleep(HUD_FADE_OUT_MS);
    // Another surface the user brought out while the pill faded stays.
    if (store().surface === 'processing') {
      await hideWindow();
      setSurface('idle');
    }
    setRun(null);
    setCommandHudClosing(false);
    setCommandHudReady(false);
  } finally {
    closing = false;
  }
}

/** The result view's close button: the run ends, the dashboard shows. */
export function closeResultView(): void {
  store().setRun(null);
  store().setSurface('idle');
}

/** Re-runs the reviewed command on the same input and application, whatever is selected now. */
export function rerun(run: CommandRun): Promise<void> {
  store().setPendingSelection({
    text: run.input,
    appIdentifier: run.appIdentifier,
    appName: run.appName,
    windowTitle: '',
  });
  return runCommand(run.command);
}

/**
 * Whoever clears the run (the HUD's Close, Escape, the result view's close button) cancels it: the
 * backend's answer, when it comes, is not applied, and the next run may start at once.
 */
export function cancelRunsWhenCleared(): () => void {
  return useSettingsStore.subscribe((state, previous) => {
    if (previous.run !== null && state.run === null && activeToken !== null) cancelRun();
  });
}
