// One dictation's microphone capture: the audio graph, the live level, and the recording it leaves.

import { t } from '../locales/i18n';
import { CAPTURE_MODULE_URL, CAPTURE_PROCESSOR_NAME, ensureCaptureModule, liveAudioContextClass } from './captureModule';
import { DictationError } from './errors';
import { LEVEL_WINDOW, levelFromTimeDomain } from './level';
import { LEVEL_SEND_INTERVAL_MS } from './levelPacer';

const MIN_SECONDS = 0.2;
const MIN_PEAK = 0.005;
const ANALYSER_SMOOTHING = 0.75;
/**
 * Time between two readings of the level until the first sound of a dictation: its first level
 * reaches the bar that much sooner after the microphone delivers.
 */
const FIRST_SOUND_POLL_MS = 10;
/** Time for a closed audio context to let go of its graph before its objects are collected. */
const CAPTURE_RELEASE_MS = 100;

/** What a finished capture leaves for transcription. */
export interface Recording {
  chunks: Float32Array[];
  sampleRate: number;
  targetAppIdentifier: string;
}

function messageOf(failure: unknown): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : String(failure);
}

/** Sample count and loudest absolute sample over all batches. */
export function measureRecording(chunks: readonly Float32Array[]): { samples: number; peak: number } {
  let samples = 0;
  let peak = 0;
  for (const chunk of chunks) {
    samples += chunk.length;
    // An indexed loop: it runs on the release path, before the engine has optimised it.
    for (let i = 0; i < chunk.length; i++) {
      const loudness = Math.abs(chunk[i]);
      if (loudness > peak) peak = loudness;
    }
  }
  return { samples, peak };
}

/** Logs the capture and rejects one shorter than 200 ms or quieter than a peak of 0.005. */
export function checkRecording(chunks: readonly Float32Array[], sampleRate: number): void {
  const { samples, peak } = measureRecording(chunks);
  console.info(
    `[dictation] captured samples=${samples} (${(samples / sampleRate).toFixed(2)}s) rate=${sampleRate} peak=${peak.toFixed(4)}`,
  );
  if (samples < sampleRate * MIN_SECONDS) throw new DictationError(t('errors.noAudioCaptured'));
  if (peak < MIN_PEAK) throw new DictationError(t('errors.silentRecording'));
}

function requestMicrophone(): Promise<MediaStream> {
  try {
    return navigator.mediaDevices.getUserMedia({ audio: true });
  } catch (failure) {
    return Promise.reject(failure);
  }
}

/**
 * Collects the script heap when the host lets pages ask for it. A released capture's stream and
 * graph keep megabytes of native buffers until their script objects are collected, which a heap this
 * small would otherwise put off for hundreds of dictations. A collection stops the page for tens of
 * milliseconds: it is asked for once a dictation is over, never between the release and the text.
 */
export function collectReleasedCapture(): void {
  const collect = (globalThis as { gc?: () => void }).gc;
  if (collect) setTimeout(collect, CAPTURE_RELEASE_MS);
}

function resumeQuietly(context: AudioContext): void {
  context.resume().catch(() => undefined);
}

/** Captures the default microphone for one dictation; never reused. */
export class DictationRecorder {
  stream: MediaStream | null = null;
  audioContext: AudioContext | null = null;
  source: MediaStreamAudioSourceNode | null = null;
  captureNode: AudioWorkletNode | null = null;
  analyser: AnalyserNode | null = null;
  levelTimer: ReturnType<typeof setTimeout> | null = null;
  pcmChunks: Float32Array[] = [];
  sampleRate = 16000;
  targetAppIdentifier = '';

  /**
   * `onLevel` receives the microphone level, 0 to 1, every `LEVEL_SEND_INTERVAL_MS` while capturing,
   * every `FIRST_SOUND_POLL_MS` until the first sound.
   */
  constructor(private readonly onLevel: (level: number) => void) {}

  /**
   * Opens capture. The microphone is asked for before the first wait, so whatever the caller does right
   * after calling this happens while the request is pending. On failure everything acquired is released.
   */
  async start(): Promise<void> {
    const microphone = requestMicrophone();
    try {
      this.stream = await microphone;
    } catch {
      throw new DictationError(t('errors.microphoneDenied'));
    }
    try {
      await this.buildGraph(this.stream);
    } catch (failure) {
      this.cleanup();
      throw failure;
    }
  }

  private async buildGraph(stream: MediaStream): Promise<void> {
    const LiveContext = liveAudioContextClass();
    if (!LiveContext) throw new DictationError(t('errors.audioUnavailable'));
    const context = new LiveContext();
    this.audioContext = context;
    if (context.state === 'suspended') resumeQuietly(context);
    this.sampleRate = context.sampleRate;
    this.pcmChunks = [];
    this.source = context.createMediaStreamSource(stream);

    // The level first: the bars move with the first sound while the capture module loads.
    const analyser = context.createAnalyser();
    analyser.fftSize = LEVEL_WINDOW;
    analyser.smoothingTimeConstant = ANALYSER_SMOOTHING;
    this.analyser = analyser;
    this.source.connect(analyser);
    this.startLevelMeter();

    try {
      await ensureCaptureModule();
      await context.audioWorklet.addModule(CAPTURE_MODULE_URL);
    } catch (failure) {
      throw new DictationError(t('errors.audioInitFailed', { message: messageOf(failure) }));
    }

    const captureNode = new AudioWorkletNode(context, CAPTURE_PROCESSOR_NAME);
    this.captureNode = captureNode;
    captureNode.port.onmessage = (event: MessageEvent<Float32Array>) => {
      this.pcmChunks.push(event.data);
    };
    this.source.connect(captureNode);
    captureNode.connect(context.destination);
    if (context.state !== 'running') resumeQuietly(context);
  }

  /**
   * Measures the level now and then as often as the bar takes a level (more often until the first
   * sound), until the clean-up removes the analyser. A timer rather than display frames: the parked
   * main window then draws nothing while the user speaks.
   */
  startLevelMeter(): void {
    const timeDomain = new Uint8Array(LEVEL_WINDOW);
    let heard = false;
    const tick = () => {
      if (!this.analyser) return;
      this.analyser.getByteTimeDomainData(timeDomain);
      const level = levelFromTimeDomain(timeDomain);
      heard ||= level > 0;
      this.onLevel(level);
      this.levelTimer = setTimeout(tick, heard ? LEVEL_SEND_INTERVAL_MS : FIRST_SOUND_POLL_MS);
    };
    tick();
  }

  /** Releases the level meter, the graph and the microphone; safe on a partly opened recorder. */
  cleanup(): void {
    if (this.levelTimer !== null) clearTimeout(this.levelTimer);
    this.levelTimer = null;
    if (this.captureNode) {
      this.captureNode.port.onmessage = null;
      this.captureNode.disconnect();
    }
    this.source?.disconnect();
    this.analyser?.disconnect();
    this.audioContext?.close().catch(() => undefined);
    this.captureNode = null;
    this.source = null;
    this.analyser = null;
    this.audioContext = null;
    this.stream?.getTracks().forEach((track) => track.stop());
    this.stream = null;
    this.pcmChunks = [];
    this.targetAppIdentifier = '';
  }

  /**
   * Ends capture: releases the microphone first, then rejects a recording that is too short or silent.
   * Null when capture never opened or was already released.
   */
  stop(): Recording | null {
    if (!this.audioContext) return null;
    const recording: Recording = {
      chunks: this.pcmChunks,
      sampleRate: this.sampleRate,
      targetAppIdentifier: this.targetAppIdentifier,
    };
    this.cleanup();
    checkRecording(recording.chunks, recording.sampleRate);
    return recording;
  }
}
