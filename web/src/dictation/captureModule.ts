// The capture processor's module, served from the root of the app's own origin, and its one-time preload.

export const CAPTURE_MODULE_URL = '/capture-worklet.js';

export const CAPTURE_PROCESSOR_NAME = 'orvik-capture';

type LiveContextClass = typeof AudioContext;

/** The live audio context class, standard or vendor-prefixed, when the web view has one. */
export function liveAudioContextClass(): LiveContextClass | undefined {
  const scope = window as unknown as { webkitAudioContext?: LiveContextClass };
  return window.AudioContext ?? scope.webkitAudioContext;
}

async function loadInThrowawayContext(): Promise<void> {
  const LiveContext = liveAudioContextClass();
  if (!LiveContext) return;
  const context = new LiveContext();
  try {
    await context.audioWorklet.addModule(CAPTURE_MODULE_URL);
  } finally {
    await context.close().catch(() => undefined);
  }
}

let moduleLoad: Promise<void> | undefined;

/**
 * One load of the capture module for the page's lifetime: every caller gets the same promise, and a
 * failed load stays failed until the page is loaded again.
 */
export function ensureCaptureModule(): Promise<void> {
  moduleLoad ??= loadInThrowawayContext();
  return moduleLoad;
}

/** Starts loading the capture module when the main page starts; nothing waits for it. */
export function preloadCaptureModule(): void {
  ensureCaptureModule().catch(() => undefined);
}
