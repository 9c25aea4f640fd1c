import type * as RecorderModule from './recorder';
import { LEVEL_SEND_INTERVAL_MS } from './levelPacer';

/** A stand-in for the web view's microphone and audio graph, recording what was built and released. */
function fakeAudio({ analyserByte = 128, loadFailure = null as Error | null } = {}) {
  const microphone = { analyserByte };
  const track = { stop: vi.fn() };
  const stream = { getTracks: () => [track] };
  const contexts: FakeContext[] = [];
  const captureNodes: FakeCaptureNode[] = [];
  const node = () => ({ connect: vi.fn(), disconnect: vi.fn() });
  const moduleLoad = { failure: loadFailure };

  class FakeContext {
    state = 'running';
    sampleRate = 48000;
    destination = { name: 'destination' };
    audioWorklet = { addModule: vi.fn(async () => (moduleLoad.failure ? Promise.reject(moduleLoad.failure) : undefined)) };
    close = vi.fn(async () => undefined);
    resume = vi.fn(async () => undefined);
    source = node();
    analyser = {
      ...node(),
      fftSize: 2048,
      smoothingTimeConstant: 0.8,
      getByteTimeDomainData: (bytes: Uint8Array) => bytes.fill(microphone.analyserByte),
    };
    createMediaStreamSource = vi.fn(() => this.source);
    createAnalyser = () => this.analyser;
    constructor() {
      contexts.push(this);
    }
  }
  class FakeCaptureNode {
    port: { onmessage: ((event: { data: Float32Array }) => void) | null } = { onmessage: null };
    connect = vi.fn();
    disconnect = vi.fn();
    constructor(
      readonly context: FakeContext,
      readonly name: string,
    ) {
      captureNodes.push(this);
    }
    post(batch: Float32Array) {
      this.port.onmessage?.({ data: batch });
    }
  }

  const getUserMedia = vi.fn(async (_constraints: MediaStreamConstraints) => stream);
  vi.stubGlobal('navigator', { mediaDevices: { getUserMedia } });
  vi.stubGlobal('AudioContext', FakeContext);
  vi.stubGlobal('AudioWorkletNode', FakeCaptureNode);
  /** The recorder's own context (the capture module's one-time load makes a throw-away one too). */
  const graphContext = () => contexts.find((context) => context.createMediaStreamSource.mock.calls.length > 0)!;
  return { track, contexts, captureNodes, getUserMedia, graphContext, moduleLoad, microphone };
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
  test('builds the capture graph, meters the level and collects the batches', async () => {
    vi.useFakeTimers();
    const audio = fakeAudio({ analyserByte: 138 });
    const onLevel = vi.fn();
    const recorder = new recorderModule.DictationRecorder(onLevel);

    await recorder.start();

    expect(audio.getUserMedia).toHaveBeenCalledWith({ audio: true });
    const context = audio.graphContext();
    const [captureNode] = audio.captureNodes;
    expect(captureNode.name).toBe('orvik-capture');
    expect(context.audioWorklet.addModule).toHaveBeenCalledWith('/capture-worklet.js');
    expect(context.source.connect.mock.calls).toEqual([[context.analyser], [captureNode]]);
    expect(captureNode.connect).toHaveBeenCalledWith(context.destination);
    expect(context.analyser.connect).not.toHaveBeenCalled();
    expect([context.analyser.fftSize, context.analyser.smoothingTimeConstant]).toEqual([1024, 0.75]);
    expect(recorder.sampleRate).toBe(48000);
    expect(onLevel).toHaveBeenCalledOnce();
    expect(onLevel.mock.calls[0][0]).toBeCloseTo((10 / 128 - 0.015) * 12, 10);
    vi.advanceTimersByTime(LEVEL_SEND_INTERVAL_MS - 1);
    expect(onLevel).toHaveBeenCalledOnce();
    vi.advanceTimersByTime(1);
    expect(onLevel).toHaveBeenCalledTimes(2);

    const batch = new Float32Array(4096);
    captureNode.post(batch);
    expect(recorder.pcmChunks).toEqual([batch]);
  });

  test('the level is read every 10 ms until the first sound, then every 30 ms', async () => {
    vi.useFakeTimers();
    const { microphone } = fakeAudio();
    const onLevel = vi.fn();
    await new recorderModule.DictationRecorder(onLevel).start();
    vi.advanceTimersByTime(20);
    expect(onLevel.mock.calls).toEqual([[0], [0], [0]]);
    microphone.analyserByte = 140;
    vi.advanceTimersByTime(10);
    expect(onLevel).toHaveBeenCalledTimes(4);
    microphone.analyserByte = 128;
    vi.advanceTimersByTime(LEVEL_SEND_INTERVAL_MS - 1);
    expect(onLevel).toHaveBeenCalledTimes(4);
    vi.advanceTimersByTime(1);
    expect(onLevel).toHaveBeenCalledTimes(5);
  });

  test('stop releases everything before testing the recording; late batches and ticks go nowhere', async () => {
    vi.useFakeTimers();
    const audio = fakeAudio();
    const onLevel = vi.fn();
    const recorder = new recorderModule.DictationRecorder(onLevel);
    await recorder.start();
    recorder.targetAppIdentifier = '/usr/bin/gedit';
    const context = audio.graphContext();
    const [captureNode] = audio.captureNodes;
    const port = captureNode.port;
    for (const batch of batches(2, 0.3)) captureNode.post(batch);

    expect(() => recorder.stop()).toThrow('No audio was captured.');

    expect(audio.track.stop).toHaveBeenCalled();
    expect(context.close).toHaveBeenCalled();
    expect(captureNode.disconnect).toHaveBeenCalled();
    expect(context.source.disconnect).toHaveBeenCalled();
    expect(port.onmessage).toBeNull();
    expect(recorder.targetAppIdentifier).toBe('');
    expect(recorder.stop()).toBeNull();
    vi.runAllTimers();
    expect(onLevel).toHaveBeenCalledOnce();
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
    expect(audio.track.stop).toHaveBeenCalled();
  });

  test('a capture module that does not load fails the start and releases the graph', async () => {
    const audio = fakeAudio({ loadFailure: new Error('404 capture-worklet.js') });
    const recorder = new recorderModule.DictationRecorder(vi.fn());

    await expect(recorder.start()).rejects.toThrow('Could not initialize audio capture: 404 capture-worklet.js');

    const context = audio.graphContext();
    expect(audio.track.stop).toHaveBeenCalled();
    expect(context.close).toHaveBeenCalled();
    expect(context.source.disconnect).toHaveBeenCalled();
    expect(recorder.audioContext).toBeNull();
  });

  test('a failed preload fails every later start, even when the module would load now', async () => {
    const { ensureCaptureModule, preloadCaptureModule } = await import('./captureModule');
    const audio = fakeAudio({ loadFailure: new Error('blocked by policy') });
    preloadCaptureModule();
    await expect(ensureCaptureModule()).rejects.toThrow('blocked by policy');
    audio.moduleLoad.failure = null;

    await expect(new recorderModule.DictationRecorder(vi.fn()).start()).rejects.toThrow(
      'Could not initialize audio capture: blocked by policy',
    );
    expect(audio.contexts[0].close).toHaveBeenCalled();
  });
});
