// Runs one dictation at a time, from the shortcut's press to the text typed into the application that
// had the focus, and reports every failure in the HUD and as a desktop notification.

import { findBuiltinCommand } from '../commands/builtinCommands';
import { useHistoryStore } from '../history/useHistoryStore';
import type { CommandRecord } from '../commands/types';
import { t } from '../locales/i18n';
import { call } from '../native/host';
import { insertIntoTarget } from '../native/insertion';
import { hideDictationHud, publishDictationState, showDictationHud } from '../native/windows';
import { effectiveDefaultTone } from '../store/defaultTone';
import type { DictationStage } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { notify } from '../updates/notify';
import { transcribeAudio, type TranscriptionOptions } from './aiBackend';
import { DictationError } from './errors';
import { holdHudEscape, releaseHudEscape } from './hudEscape';
import { createLevelPacer } from './levelPacer';
import { collectReleasedCapture, DictationRecorder, type Recording } from './recorder';
import { transcriptionLanguage } from './transcriptLanguages';
import { polishTranscript } from './transcriptPolish';
import { cleanTranscript } from './transcriptRules';
import { encodeUploadWav } from './wav';

const POLISH_COMMAND_ID = 'builtin.polish';

// The three slots that serialise dictations. Idle when all are empty.
let activeRecorder: DictationRecorder | null = null;
let pendingStart: Promise<void> | null = null;
let pendingFinish: Promise<void> | null = null;
// The recorder whose finish runs now, from the moment the finish takes it over.
let finishingRecorder: DictationRecorder | null = null;
// Dictations the user dismissed: nothing of theirs is typed, kept or reported.
const abandoned = new WeakSet<DictationRecorder>();

const store = () => useSettingsStore.getState();

function isIdle(): boolean {
  return activeRecorder === null && pendingStart === null && pendingFinish === null;
}

/** Whether a dictation is recording, being transcribed or being typed in. */
export function dictationInProgress(): boolean {
  return !isIdle();
}

/**
 * Brings the HUD up; while it is up, Escape dismisses it. Escape is asked for first, so that a
 * collapse that follows at once always lets it go after.
 */
async function presentHud(): Promise<void> {
  void holdHudEscape(() => void dismissDictation());
  await showDictationHud();
}

/** Collapses the HUD and gives Escape back at once. */
async function collapseHud(): Promise<void> {
  void releaseHudEscape();
  await hideDictationHud();
}

function errorMessage(failure: unknown): string | null {
  return failure instanceof Error && failure.message !== '' ? failure.message : null;
}

function setStage(stage: DictationStage): void {
  store().setDictationStage(stage);
  void publishDictationState();
}

/** Where one dictation's levels go: the store and the bar, as often as the pacer lets them. */
function levelSink(): (level: number) => void {
  const pace = createLevelPacer();
  return (level) => {
    if (!pace(level, performance.now())) return;
    store().setDictationLevel(level);
    void publishDictationState();
  };
}

async function activeAppIdentifier(): Promise<string> {
  try {
    const context = await call('get_active_context');
    return typeof context?.appIdentifier === 'string' ? context.appIdentifier : '';
  } catch {
    return '';
  }
}

/**
 * The whole start: ask for the microphone, remember the target, park the main window, present the
 * HUD, and wait for capture to be open. The microphone goes first: its answer and the audio graph's
 * set-up take the longest, and they go on while the host is asked for the rest.
 */
async function openDictation(recorder: DictationRecorder): Promise<void> {
  const { setDictationError, setDictationLevel, setDictationStage, setSurface } = store();
  setDictationError(null);
  setDictationLevel(0);
  setDictationStage(null);
  setSurface('dictation');
  const capture = recorder.start();
  // A failure is taken where the start waits for capture, after the HUD is up.
  capture.catch(() => undefined);
  recorder.targetAppIdentifier = await activeAppIdentifier();
  await call('park_main_for_dictation').catch(() => undefined);
  void presentHud().then(publishDictationState);
  await capture;
}

function polishCommandFrom(commands: readonly CommandRecord[]): CommandRecord {
  return commands.find((command) => command.id === POLISH_COMMAND_ID) ?? findBuiltinCommand(POLISH_COMMAND_ID)!;
}

/** Transcribes, cleans and, when the settings ask for it, polishes; the stage is back to null afterwards. */
async function transcribe(recording: Recording): Promise<string> {
  const { providers, dictionary, commands } = store();
  const polishCommand = polishCommandFrom(commands);
  setStage('transcribing');
  try {
    const wav = await encodeUploadWav(recording.chunks, recording.sampleRate);
    const options: TranscriptionOptions = { mimeType: 'audio/wav' };
    const language = transcriptionLanguage(providers.language);
    if (language !== undefined) options.language = language;
    let text = cleanTranscript(await transcribeAudio(wav, options));
    if (text !== '' && (providers.polishDictation || dictionary.length > 0)) {
      setStage('polishing');
      text = await polishTranscript(
        text,
        dictionary,
        polishCommand,
        effectiveDefaultTone(providers.defaultTone),
        recording.targetAppIdentifier,
        !providers.polishDictation,
      );
    }
    return text;
  } catch (failure) {
    throw new DictationError(errorMessage(failure) ?? t('errors.transcriptionFailed'));
  } finally {
    setStage(null);
  }
}

/** The whole stop: release the microphone, transcribe, collapse the HUD and insert into the target. */
async function closeDictation(recorder: DictationRecorder): Promise<string> {
  const recording = recorder.stop();
  if (!recording || abandoned.has(recorder)) return '';
  const text = await transcribe(recording);
  if (abandoned.has(recorder)) return '';
  if (text === '') throw new DictationError(t('errors.emptyTranscription'));
  // Kept before the text is typed, so that a failed insertion loses nothing.
  useHistoryStore.getState().addEntry(text, recording.targetAppIdentifier);
  await collapseHud();
  try {
    await insertIntoTarget(text, recording.targetAppIdentifier);
  } catch (failure) {
    console.warn('insert_text failed:', failure);
    throw new DictationError(t('errors.dictationFailed'));
  }
  store().setSurface('idle');
  store().setDictationLevel(0);
  return text;
}

/** Shows the failure in the HUD and in a "Dictation failed" notification. */
export async function reportDictationFailure(failure: unknown): Promise<void> {
  const message = errorMessage(failure) ?? t('errors.dictationFailed');
  console.error('Dictation failed:', failure);
  const { setDictationError, setDictationStage, setSurface } = store();
  setDictationStage(null);
  setDictationError(message);
  setSurface('dictation');
  await presentHud();
  void publishDictationState();
  await notify(t('notifications.dictationFailedTitle'), message);
}

/** Starts a dictation with a fresh recorder; a failed start is reported before the slot clears. */
export function beginDictation(): Promise<void> {
  const recorder = new DictationRecorder(levelSink());
  activeRecorder = recorder;
  const starting: Promise<void> = openDictation(recorder)
    .catch(async (failure) => {
      activeRecorder = null;
      if (!abandoned.has(recorder)) await reportDictationFailure(failure);
      collectReleasedCapture();
    })
    .finally(() => {
      pendingStart = null;
    });
  pendingStart = starting;
  return starting;
}

async function runFinish(): Promise<void> {
  if (pendingStart) await pendingStart;
  const recorder = activeRecorder;
  if (!recorder) return;
  activeRecorder = null;
  finishingRecorder = recorder;
  try {
    await closeDictation(recorder);
  } catch (failure) {
    if (!abandoned.has(recorder)) await reportDictationFailure(failure);
  } finally {
    finishingRecorder = null;
    collectReleasedCapture();
  }
}

/** Stops the current dictation; a second stop joins the one running. */
export function finishDictation(): Promise<void> {
  if (pendingFinish) return pendingFinish;
  const finishing = runFinish().finally(() => {
    pendingFinish = null;
  });
  pendingFinish = finishing;
  return finishing;
}

/** The shortcut's press: begins a dictation only when none is starting, running or stopping. */
export function startDictation(): void {
  if (isIdle()) void beginDictation();
}

/**
 * The dictation shortcut's press: begins a dictation when none runs, and stops and inserts one that
 * is listening (begun from the tray, the command line or the HUD), as its release would.
 */
export function dictationKeyPressed(): void {
  if (activeRecorder !== null && pendingStart === null && pendingFinish === null) void finishDictation();
  else startDictation();
}

/** The shortcut's release and the HUD's stop request. */
export async function stopDictation(): Promise<void> {
  if (!isIdle()) await finishDictation();
}

export async function toggleDictation(): Promise<void> {
  if (isIdle()) await beginDictation();
  else await finishDictation();
}

/** Clears the shown failure and returns the bar window to the presence bar. */
export async function dismissDictationError(): Promise<void> {
  store().setDictationError(null);
  store().setSurface('idle');
  await collapseHud();
}

/**
 * Escape on the HUD: a shown failure is cleared; a dictation that is starting, listening or being
 * transcribed is abandoned, its recording dropped and nothing typed. A dictation already typing its
 * text in is left to finish.
 */
export async function dismissDictation(): Promise<void> {
  if (store().dictationError !== null) {
    await dismissDictationError();
    return;
  }
  const recorder = activeRecorder ?? finishingRecorder;
  if (recorder === null || abandoned.has(recorder)) return;
  abandoned.add(recorder);
  store().setSurface('idle');
  store().setDictationLevel(0);
  void publishDictationState();
  await collapseHud();
  if (activeRecorder === recorder) await finishDictation();
}
