import type * as RecorderModule from './recorder';
import { LEVEL_SEND_INTERVAL_MS } from './levelPacer';

/** A stand-in for the web view's microphone and audio graph, recording what was built and released. */
function fakeAudio({ analyserByte = 128, loadFailure = null as Error | null } = {}) {
  const audio = { analyserByte };
  const tracks: { stop: ReturnType<typeof vi.fn> }[] = [];
  const contexts: FakeContext[] = [];
  const captureNodes: FakeCaptureNode[] = [];
  const node = () => ({ connect: vi.fn(), disconnect: vi.fn() });

  class FakeContext {
    state = 'running';
    sampleRate = 48000;
    destination = { name: 'destination' };
    audioWorklet = { addModule: vi.fn(async () => (loadFailure ? Promise.reject(loadFailure) : undefined)) };
    close = vi.fn(async () => undefined);
    resume = vi.fn(async () => undefined);
    suspend = vi.fn(async () => undefined);
    sources: ReturnType<typeof node>[] = [];
    analysers: (ReturnType<typeof node> & { fftSize: number; smoothingTimeConstant: number })[] = [];
    createMediaStreamSource = vi.fn(() => {
      const source = node();
      this.sources.push(source);
      return source;
    });
    createAnalyser = () => {
      const analyser = {
        ...node(),
        fftSize: 2048,
        smoothingTimeConstant: 0.8,
        getByteTimeDomainData: (bytes: Uint8Array) => bytes.fill(audio.analyserByte),
      };
      this.analysers.push(analyser);
      return analyser;
    };
    constructor() {
      contexts.push(this);
    }
  }
  class FakeCaptureNode {
    port = {
      onmessage: null as ((event: { data: { take: number; batch: Float32Array } }) => void) | null,
      postMessage: vi.fn(),
    };
    connect = vi.fn();
    disconnect = vi.fn();
    constructor(
      readonly context: FakeContext,
      readonly name: string,
    ) {
      captureNodes.push(this);
    }
    /** The take the page last told the processor to start. */
    get take(): number {
      const calls = this.port.postMessage.mock.calls;
      return calls[calls.length - 1][0].take;
    }
    post(batch: Float32Array, take = this.take) {
      this.port.onmessage?.({ data: { take, batch } });
    }
  }

  const getUserMedia = vi.fn(async (_constraints: MediaStreamConstraints) => {
    const track = { stop: vi.fn() };
    tracks.push(track);
    return { getTracks: () => [track] };
  });
  vi.stubGlobal('navigator', { mediaDevices: { getUserMedia } });
  vi.stubGlobal('AudioContext', FakeContext);
  vi.stubGlobal('AudioWorkletNode', FakeCaptureNode);
  return { audio, tracks, contexts, captureNodes, getUserMedia };
}

let recorderModule: typeof RecorderModule;

beforeEach(async () => {
  // A fresh page: the capture module's one-time load starts over.
  vi.resetModules();
  recorderModule = await import('./recorder');
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const batches = (count: number, peak: number) =>
  Array.from({ length: count }, () => new Float32Array(4096).fill(peak / 2).fill(peak, 0, 1));

describe('checkRecording', () => {
  test.each([
    ['two batches at 48000 Hz (8192 samples)', 2, 0.3, 'No audio was captured. Check the microphone and try speaking a little longer.'],
    ['a peak of 0.0049', 3, 0.0049, 'The recording was silent'],
    ['a peak of -0.0049', 3, -0.0049, 'The recording was silent'],
  ])('rejects %s', (_name, count, peak, message) => {
    expect(() => recorderModule.checkRecording(batches(count, peak), 48000)).toThrow(message);
  });

  test('passes three batches with a peak of 0.0051 and logs the capture', () => {
    recorderModule.checkRecording(batches(3, -0.0051), 48000);
    expect(console.info).toHaveBeenCalledWith('[dictation] captured samples=12288 (0.26s) rate=48000 peak=0.0051');
  });
});

describe('DictationRecorder', () => {
  test('builds the page graph, meters the level and keeps the batches of its own take', async () => {
    vi.useFakeTimers();
    const audio = fakeAudio({ analyserByte: 138 });
    const onLevel = vi.fn();
    const recorder = new recorderModule.DictationRecorder(onLevel);

    await recorder.start();

    expect(audio.getUserMedia).toHaveBeenCalledWith({ audio: true });
    const [context] = audio.contexts;
    const [captureNode] = audio.captureNodes;
    const [source] = context.sources;
    const [analyser] = context.analysers;
    expect(captureNode.name).toBe('orvik-capture');
    expect(context.audioWorklet.addModule).toHaveBeenCalledWith('/capture-worklet.js');
    expect(source.connect.mock.calls).toEqual([[analyser], [captureNode]]);
    expect(captureNode.connect).toHaveBeenCalledWith(context.destination);
    expect(analyser.connect).not.toHaveBeenCalled();
    expect([analyser.fftSize, analyser.smoothingTimeConstant]).toEqual([1024, 0.75]);
    // Built suspended, resumed for the dictation.
    expect(context.suspend.mock.invocationCallOrder[0]).toBeLessThan(context.resume.mock.invocationCallOrder[0]);
    expect(recorder.sampleRate).toBe(48000);
    expect(onLevel).toHaveBeenCalledOnce();
    expect(onLevel.mock.calls[0][0]).toBeCloseTo((10 / 128 - 0.015) * 12, 10);
    vi.advanceTimersByTime(LEVEL_SEND_INTERVAL_MS - 1);
    expect(onLevel).toHaveBeenCalledOnce();
    vi.advanceTimersByTime(1);
    expect(onLevel).toHaveBeenCalledTimes(2);

    const batch = new Float32Array(4096);
    captureNode.post(batch);
    captureNode.post(new Float32Array(4096), captureNode.take - 1);
    expect(recorder.pcmChunks).toEqual([batch]);
  });

  test('stop releases the microphone first, then its part of the graph; late batches and ticks go nowhere', async () => {
    vi.useFakeTimers();
    const audio = fakeAudio();
    const onLevel = vi.fn();
    const recorder = new recorderModule.DictationRecorder(onLevel);
    await recorder.start();
    recorder.targetAppIdentifier = '/usr/bin/gedit';
    const [context] = audio.contexts;
    const [captureNode] = audio.captureNodes;
    for (const batch of batches(2, 0.3)) captureNode.post(batch);

    expect(() => recorder.stop()).toThrow('No audio was captured.');

    const [track] = audio.tracks;
    expect(track.stop).toHaveBeenCalled();
    expect(track.stop.mock.invocationCallOrder[0]).toBeLessThan(context.sources[0].disconnect.mock.invocationCallOrder[0]);
    expect(context.suspend).toHaveBeenCalledTimes(2);
    expect(context.close).not.toHaveBeenCalled();
    expect(captureNode.disconnect).not.toHaveBeenCalled();
    expect(captureNode.port.onmessage).toBeNull();
    expect(recorder.targetAppIdentifier).toBe('');
    expect(recorder.stop()).toBeNull();
    vi.runAllTimers();
    expect(onLevel).toHaveBeenCalledOnce();
  });

  test('the level is read every 10 ms until the first sound, then every 30 ms', async () => {
    vi.useFakeTimers();
    const { audio } = fakeAudio();
    const onLevel = vi.fn();
    await new recorderModule.DictationRecorder(onLevel).start();
    vi.advanceTimersByTime(20);
    expect(onLevel.mock.calls).toEqual([[0], [0], [0]]);
    audio.analyserByte = 140;
    vi.advanceTimersByTime(10);
    expect(onLevel).toHaveBeenCalledTimes(4);
    audio.analyserByte = 128;
    vi.advanceTimersByTime(LEVEL_SEND_INTERVAL_MS - 1);
    expect(onLevel).toHaveBeenCalledTimes(4);
    vi.advanceTimersByTime(1);
    expect(onLevel).toHaveBeenCalledTimes(5);
  });

  test('dictations in a row share one context and one capture node, each with its own microphone, analyser and take', async () => {
    const audio = fakeAudio();
    const first = new recorderModule.DictationRecorder(vi.fn());
    await first.start();
    const [captureNode] = audio.captureNodes;
    const firstTake = captureNode.take;
    first.cleanup();

    const second = new recorderModule.DictationRecorder(vi.fn());
    await second.start();
    const late = new Float32Array(4096).fill(0.5);
    captureNode.post(late, firstTake);
    const fresh = new Float32Array(4096).fill(0.2);
    captureNode.post(fresh);

    expect(audio.contexts).toHaveLength(1);
    expect(audio.captureNodes).toHaveLength(1);
    expect(audio.contexts[0].analysers).toHaveLength(2);
    expect(audio.contexts[0].analysers[0].disconnect).toHaveBeenCalled();
    expect(audio.getUserMedia).toHaveBeenCalledTimes(2);
    expect(audio.tracks[0].stop).toHaveBeenCalled();
    expect(audio.tracks[1].stop).not.toHaveBeenCalled();
    expect(captureNode.take).toBeGreaterThan(firstTake);
    expect(second.pcmChunks).toEqual([fresh]);
  });

  test('a released capture is collected a moment after it is asked for, when the page may collect', () => {
    vi.useFakeTimers();
    recorderModule.collectReleasedCapture();
    const collect = vi.fn();
    vi.stubGlobal('gc', collect);
    recorderModule.collectReleasedCapture();
    vi.runAllTimers();
    expect(collect).toHaveBeenCalledOnce();
  });

  test('stop hands over the batches, rate and target of a usable recording', async () => {
    const audio = fakeAudio();
    const recorder = new recorderModule.DictationRecorder(vi.fn());
    await recorder.start();
    recorder.targetAppIdentifier = '/usr/bin/gedit';
    const captured = batches(3, 0.3);
    for (const batch of captured) audio.captureNodes[0].post(batch);

    expect(recorder.stop()).toEqual({ chunks: captured, sampleRate: 48000, targetAppIdentifier: '/usr/bin/gedit' });
  });

  test('a refused microphone fails before any audio context exists', async () => {
    const audio = fakeAudio();
    audio.getUserMedia.mockRejectedValueOnce(new DOMException('denied', 'NotAllowedError'));
    await expect(new recorderModule.DictationRecorder(vi.fn()).start()).rejects.toMatchObject({
      name: 'DictationError',
      message: "Microphone access was denied. Allow microphone access in your desktop's settings.",
    });
    expect(audio.contexts).toHaveLength(0);
  });

  test('without a live audio context the start fails and the microphone is released', async () => {
    const audio = fakeAudio();
    vi.stubGlobal('AudioContext', undefined);
    await expect(new recorderModule.DictationRecorder(vi.fn()).start()).rejects.toThrow(
      'Audio capture is unavailable in this webview.',
    );
    expect(audio.tracks[0].stop).toHaveBeenCalled();
  });

  test('a capture module that does not load fails every start, each releasing its microphone', async () => {
    const { preloadCaptureGraph } = await import('./captureGraph');
    const audio = fakeAudio({ loadFailure: new Error('blocked by policy') });
    preloadCaptureGraph();

    for (let start = 0; start < 2; start++) {
      const recorder = new recorderModule.DictationRecorder(vi.fn());
      await expect(recorder.start()).rejects.toThrow('Could not initialize audio capture: blocked by policy');
      expect(audio.tracks[start].stop).toHaveBeenCalled();
      expect(recorder.graph).toBeNull();
    }
    expect(audio.contexts).toHaveLength(1);
    expect(audio.contexts[0].close).toHaveBeenCalled();
  });
});
