// The microphone test: five seconds of live level from the default microphone, then whether any
// voice was heard. Every way out of a run (pass, silence, failure, a device that goes away, the
// panel closing, a new run) releases the microphone and the audio graph.
import { liveAudioContextClass } from '../dictation/captureModule';
import { LEVEL_WINDOW, levelFromTimeDomain } from '../dictation/level';

export const MIC_TEST_MS = 5000;
export const MIC_TEST_PASS_PEAK = 0.08;

export type MicTestPhase = 'idle' | 'testing' | 'ok' | 'silent' | 'error';

export interface MicTestView {
  phase: MicTestPhase;
  /** The current level, 0 to 1. */
  level: number;
  /** Localisation key of the failure shown in phase `error`. */
  errorKey: string | null;
}

/** What a run uses from the page; the real page's by default. */
export interface MicTestEnvironment {
  audioContextClass(): typeof AudioContext | undefined;
  openMicrophone(): Promise<MediaStream>;
  requestFrame(tick: () => void): number;
  cancelFrame(handle: number): void;
  setTimer(done: () => void, ms: number): number;
  clearTimer(handle: number): void;
}

export const pageEnvironment: MicTestEnvironment = {
  audioContextClass: () => liveAudioContextClass(),
  openMicrophone: () => navigator.mediaDevices.getUserMedia({ audio: true, video: false }),
  requestFrame: (tick) => window.requestAnimationFrame(tick),
  cancelFrame: (handle) => window.cancelAnimationFrame(handle),
  setTimer: (done, ms) => window.setTimeout(done, ms),
  clearTimer: (handle) => window.clearTimeout(handle),
};

export const IDLE_VIEW: MicTestView = { phase: 'idle', level: 0, errorKey: null };

function openFailureKey(failure: unknown): string {
  const name = (failure as { name?: unknown } | null)?.name;
  return name === 'NotAllowedError' ? 'micTest.errorBlocked' : 'micTest.errorNoDevice';
}

export class MicTest {
  private view: MicTestView = IDLE_VIEW;
  private run = 0;
  private peak = 0;
  private stream: MediaStream | null = null;
  private context: AudioContext | null = null;
  private source: MediaStreamAudioSourceNode | null = null;
  private frame = 0;
  private timer = 0;
  private disposed = false;
  private readonly onTrackEnded = () => this.fail('micTest.errorDeviceLost');

  constructor(
    private readonly onChange: (view: MicTestView) => void,
    private readonly env: MicTestEnvironment = pageEnvironment,
  ) {}

  /** Starts a run, releasing any earlier one first. */
  async start(): Promise<void> {
    if (this.disposed) return;
    this.release();
    const run = ++this.run;
    this.peak = 0;
    this.show({ phase: 'testing', level: 0, errorKey: null });

    // The audio engine is checked before the device is opened, so a page without one never holds
    // the microphone.
    const LiveContext = this.env.audioContextClass();
    if (!LiveContext) {
      this.fail('micTest.errorNoWebAudio');
      return;
    }

    let stream: MediaStream;
    try {
      stream = await this.env.openMicrophone();
    } catch (failure) {
      if (run === this.run) this.fail(openFailureKey(failure));
      return;
    }
    if (run !== this.run || this.disposed) {
      stopTracks(stream);
      return;
    }
    this.stream = stream;
    const tracks = stream.getAudioTracks();
    if (!tracks.some((track) => track.readyState === 'live')) {
      this.fail('micTest.errorNoDevice');
      return;
    }
    for (const track of tracks) track.addEventListener('ended', this.onTrackEnded);

    let analyser: AnalyserNode;
    try {
      const context = new LiveContext();
      this.context = context;
      if (context.state === 'suspended') context.resume().catch(() => undefined);
      analyser = context.createAnalyser();
      analyser.fftSize = LEVEL_WINDOW;
      this.source = context.createMediaStreamSource(stream);
      this.source.connect(analyser);
    } catch {
      this.fail('micTest.errorNoWebAudio');
      return;
    }

    const samples = new Uint8Array(LEVEL_WINDOW);
    const tick = () => {
      if (run !== this.run) return;
      analyser.getByteTimeDomainData(samples);
      const level = levelFromTimeDomain(samples);
      this.peak = Math.max(this.peak, level);
      this.show({ ...this.view, level });
      this.frame = this.env.requestFrame(tick);
    };
    tick();
    this.timer = this.env.setTimer(() => {
      const heard = this.peak >= MIC_TEST_PASS_PEAK;
      this.release();
      this.show({ phase: heard ? 'ok' : 'silent', level: 0, errorKey: null });
    }, MIC_TEST_MS);
  }

  /** Ends for good: the run is released and nothing more is reported. */
  dispose(): void {
    this.disposed = true;
    this.run += 1;
    this.release();
  }

  private fail(errorKey: string): void {
    this.release();
    this.show({ phase: 'error', level: 0, errorKey });
  }

  private show(view: MicTestView): void {
    this.view = view;
    if (!this.disposed) this.onChange(view);
  }

  private release(): void {
    if (this.frame !== 0) this.env.cancelFrame(this.frame);
    this.frame = 0;
    if (this.timer !== 0) this.env.clearTimer(this.timer);
    this.timer = 0;
    try {
      this.source?.disconnect();
    } catch {
      // Already disconnected.
    }
    this.source = null;
    this.context?.close().catch(() => undefined);
    this.context = null;
    if (this.stream) {
      for (const track of this.stream.getAudioTracks()) track.removeEventListener('ended', this.onTrackEnded);
      stopTracks(this.stream);
    }
    this.stream = null;
    if (this.view.level !== 0) this.show({ ...this.view, level: 0 });
  }
}

function stopTracks(stream: MediaStream): void {
  for (const track of stream.getTracks()) track.stop();
}
