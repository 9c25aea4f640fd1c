// Runs one dictation at a time, from the shortcut's press to the text typed into the application that
// had the focus, and reports every failure in the HUD and as a desktop notification.

import { findBuiltinCommand } from '../commands/builtinCommands';
import { usePendingRecordings } from '../history/pendingRecordings';
import { useHistoryStore } from '../history/useHistoryStore';
import type { CommandRecord } from '../commands/types';
import { t } from '../locales/i18n';
import { call } from '../native/host';
import { writeClipboard } from '../native/clipboard';
import { insertIntoTarget, insertText } from '../native/insertion';
import { hideDictationHud, publishDictationState, showDictationHud, windowHasFocus } from '../native/windows';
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
const pending = () => usePendingRecordings.getState();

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
  const { setDictationError, setDictationLevel, setDictationStage, setDictationRetryId, setSurface } = store();
  setDictationError(null);
  setDictationRetryId(null);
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

/** What a recording is transcribed with: the dictation language setting it was made with, and its target. */
interface Transcription {
  wav: Uint8Array;
  /** A `providers.language` value: a language code or "auto". */
  language: string;
  targetAppIdentifier: string;
}

/**
 * Transcribes, cleans and, when the settings ask for it, polishes, from the stage "transcribing" on;
 * the stage is back to null afterwards. A failed transcription rejects with a `DictationError`.
 */
async function transcribe({ wav, language, targetAppIdentifier }: Transcription): Promise<string> {
  const { providers, dictionary, commands } = store();
  const polishCommand = polishCommandFrom(commands);
  try {
    const options: TranscriptionOptions = { mimeType: 'audio/wav' };
    const code = transcriptionLanguage(language);
    if (code !== undefined) options.language = code;
    let text = cleanTranscript(await transcribeAudio(wav, options));
    if (text !== '' && (providers.polishDictation || dictionary.length > 0)) {
      setStage('polishing');
      text = await polishTranscript(
        text,
        dictionary,
        polishCommand,
        effectiveDefaultTone(providers.defaultTone),
        targetAppIdentifier,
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

/** Encodes the recording for upload, in the stage "transcribing". */
async function encode(recording: Recording): Promise<Uint8Array> {
  try {
    return await encodeUploadWav(recording.chunks, recording.sampleRate);
  } catch (failure) {
    setStage(null);
    throw new DictationError(errorMessage(failure) ?? t('errors.transcriptionFailed'));
  }
}

/** The length of an upload WAV file (16-bit mono, 44-byte header), in milliseconds. */
function wavDurationMs(wav: Uint8Array, sampleRate = 16000): number {
  return Math.round((Math.max(0, wav.length - 44) / 2 / sampleRate) * 1000);
}

/**
 * A failure that kept its recording: "Try again" sends it again. The recording is kept only while
 * the dictation history is on.
 */
class KeptFailure extends DictationError {
  constructor(
    message: string,
    readonly recordingId: string,
  ) {
    super(message);
  }
}

async function keepFailedRecording(transcription: Transcription, failure: DictationError): Promise<DictationError> {
  if (!useHistoryStore.getState().enabled) return failure;
  const kept = await pending().keep(transcription.wav, {
    appIdentifier: transcription.targetAppIdentifier,
    language: transcription.language,
    durationMs: wavDurationMs(transcription.wav),
  });
  return new KeptFailure(failure.message, kept.id);
}

/** The whole stop: release the microphone, transcribe, collapse the HUD and insert into the target. */
async function closeDictation(recorder: DictationRecorder): Promise<string> {
  const recording = recorder.stop();
  if (!recording || abandoned.has(recorder)) return '';
  setStage('transcribing');
  const transcription: Transcription = {
    wav: await encode(recording),
    language: store().providers.language,
    targetAppIdentifier: recording.targetAppIdentifier,
  };
  let text: string;
  try {
    text = await transcribe(transcription);
  } catch (failure) {
    // Kept before the failure is reported, so that a crash from here on loses nothing.
    if (abandoned.has(recorder) || !(failure instanceof DictationError)) throw failure;
    throw await keepFailedRecording(transcription, failure);
  }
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

/**
 * Shows the failure in the HUD and in a "Dictation failed" notification; a failure that kept its
 * recording offers "Try again", and the notification says the recording is kept.
 */
export async function reportDictationFailure(failure: unknown): Promise<void> {
  const message = errorMessage(failure) ?? t('errors.dictationFailed');
  const keptId = failure instanceof KeptFailure ? failure.recordingId : null;
  console.error('Dictation failed:', failure);
  const { setDictationError, setDictationRetryId, setDictationStage, setSurface } = store();
  setDictationStage(null);
  setDictationError(message);
  setDictationRetryId(keptId);
  setSurface('dictation');
  await presentHud();
  void publishDictationState();
  await notify(t('notifications.dictationFailedTitle'), keptId === null ? message : `${message} ${t('notifications.recordingKept')}`);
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
  store().setDictationRetryId(null);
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

/**
 * Where a text sent again goes: into the application in front now, or onto the clipboard, with a
 * notification, when Parlex's own window is in front or the application is not known.
 */
export function retryDestination(parlexInFront: boolean, appIdentifier: string): 'insert' | 'copy' {
  return parlexInFront || appIdentifier === '' ? 'copy' : 'insert';
}

async function deliverRetried(text: string, parlexInFront: boolean): Promise<void> {
  const app = parlexInFront ? '' : await activeAppIdentifier();
  if (retryDestination(parlexInFront, app) === 'insert') {
    await insertText(text);
    return;
  }
  await writeClipboard(text);
  await notify(t('notifications.copiedTitle'), t('notifications.retryCopiedBody'));
}

/**
 * Sends a kept recording again: transcribed and polished as its dictation would have been, then
 * typed into the application in front now (or copied). Its text goes to the history and the
 * recording is deleted; a failure is reported again and keeps the recording. Sent from the
 * dashboard in front, it works without the HUD, which would put the dashboard away and another
 * window in front, and its text is copied.
 */
async function runRetry(id: string): Promise<void> {
  const entry = pending().entries.find((candidate) => candidate.id === id);
  if (!entry) return;
  const parlexInFront = windowHasFocus();
  const { setDictationError, setDictationRetryId, setDictationLevel, setSurface } = store();
  setDictationError(null);
  setDictationRetryId(null);
  setDictationLevel(0);
  if (!parlexInFront) {
    setSurface('dictation');
    void presentHud().then(publishDictationState);
  }
  try {
    setStage('transcribing');
    let wav: Uint8Array;
    try {
      wav = await pending().audioOf(id);
    } catch (failure) {
      console.warn('read_pending_recording failed:', failure);
      await pending().discard(id);
      throw new DictationError(t('errors.dictationFailed'));
    }
    let text: string;
    try {
      text = await transcribe({ wav, language: entry.language, targetAppIdentifier: entry.appIdentifier });
    } catch (failure) {
      throw failure instanceof DictationError ? new KeptFailure(failure.message, id) : failure;
    }
    await pending().discard(id);
    if (text === '') throw new DictationError(t('errors.emptyTranscription'));
    useHistoryStore.getState().addEntry(text, entry.appIdentifier);
    if (!parlexInFront) await collapseHud();
    try {
      await deliverRetried(text, parlexInFront);
    } catch (failure) {
      console.warn('Delivering the text sent again failed:', failure);
      throw new DictationError(t('errors.dictationFailed'));
    }
    if (!parlexInFront) store().setSurface('idle');
  } catch (failure) {
    await reportDictationFailure(failure);
  }
}

/** "Try again" on a kept recording; nothing while a dictation or another retry runs. */
export function retryPendingRecording(id: string): Promise<void> {
  if (!isIdle()) return Promise.resolve();
  const retrying = runRetry(id).finally(() => {
    pendingFinish = null;
  });
  pendingFinish = retrying;
  return retrying;
}

/** The HUD's "Try again": sends again the recording that the failure shown kept. */
export async function retryShownFailure(): Promise<void> {
  const id = store().dictationRetryId;
  if (id !== null) await retryPendingRecording(id);
}
