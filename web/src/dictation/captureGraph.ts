// The main page's one audio graph for dictation, made once for the page's life: a live audio context
// with the capture processor. It runs only while a dictation listens: suspended in between, resumed
// on a press. Each dictation connects its own microphone and level analyser and tells the processor
// to start over, so nothing of one dictation reaches the next.

import { t } from '../locales/i18n';
import { DictationError } from './errors';

export const CAPTURE_MODULE_URL = '/capture-worklet.js';

export const CAPTURE_PROCESSOR_NAME = 'orvik-capture';

type LiveContextClass = typeof AudioContext;

/** The live audio context class, standard or vendor-prefixed, when the web view has one. */
export function liveAudioContextClass(): LiveContextClass | undefined {
  const scope = window as unknown as { webkitAudioContext?: LiveContextClass };
  return window.AudioContext ?? scope.webkitAudioContext;
}

export interface CaptureGraph {
  context: AudioContext;
  /** Posts `{ take, batch }` messages, `take` being the last one it was told to start over with. */
  captureNode: AudioWorkletNode;
}

function messageOf(failure: unknown): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : String(failure);
}

async function buildGraph(): Promise<CaptureGraph> {
  const LiveContext = liveAudioContextClass();
  if (!LiveContext) throw new DictationError(t('errors.audioUnavailable'));
  const context = new LiveContext();
  try {
    await context.audioWorklet.addModule(CAPTURE_MODULE_URL);
  } catch (failure) {
    await context.close().catch(() => undefined);
    throw new DictationError(t('errors.audioInitFailed', { message: messageOf(failure) }));
  }
  const captureNode = new AudioWorkletNode(context, CAPTURE_PROCESSOR_NAME);
  captureNode.connect(context.destination);
  if (context.state === 'running') await context.suspend().catch(() => undefined);
  return { context, captureNode };
}

let graph: Promise<CaptureGraph> | undefined;

/**
 * The page's graph: every caller gets the same one, and a graph that could not be built stays failed
 * until the page is loaded again.
 */
export function captureGraph(): Promise<CaptureGraph> {
  graph ??= buildGraph();
  return graph;
}

/** Builds the graph when the main page starts, so that a press does not wait for it. */
export function preloadCaptureGraph(): void {
  captureGraph().catch(() => undefined);
}
