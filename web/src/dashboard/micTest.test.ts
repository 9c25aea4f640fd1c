import { MIC_TEST_MS, MicTest, type MicTestEnvironment, type MicTestView } from './micTest';

/** A byte window whose rms is `rms` (a square wave around 128). */
function windowWithRms(rms: number): Uint8Array {
  const step = Math.round(rms * 128);
  return Uint8Array.from({ length: 1024 }, (_, i) => (i % 2 === 0 ? 128 + step : 128 - step));
}

class FakeTrack extends EventTarget {
  readyState: MediaStreamTrackState = 'live';
  stop = vi.fn(() => {
    this.readyState = 'ended';
  });
}

/** A page with one microphone whose loudness the test sets, and frames and a timer it drives by hand. */
function fakePage() {
  const page = {
    opened: 0,
    tracks: [] as FakeTrack[],
    contexts: [] as { close: ReturnType<typeof vi.fn> }[],
    rms: 0,
    frames: new Map<number, () => void>(),
    timers: new Map<number, () => void>(),
    nextHandle: 1,
    openFailure: null as unknown,
    pendingOpen: null as null | ((stream: MediaStream) => void),
    holdOpen: false,
    hasAudioContext: true,
    openStreams: () => page.tracks.filter((track) => track.readyState === 'live').length,
    openContexts: () => page.contexts.filter((context) => context.close.mock.calls.length === 0).length,
    /** Runs one display frame. */
    frame() {
      const ticks = [...page.frames.values()];
      page.frames.clear();
      for (const tick of ticks) tick();
    },
    /** Ends the five seconds. */
    finish() {
      const timers = [...page.timers.values()];
      page.timers.clear();
      for (const done of timers) done();
    },
  };
  const stream = (): MediaStream => {
    const track = new FakeTrack();
    page.tracks.push(track);
    return { getAudioTracks: () => [track], getTracks: () => [track] } as unknown as MediaStream;
  };
  class FakeContext {
    state = 'running';
    close = vi.fn(async () => undefined);
    constructor() {
      page.contexts.push(this);
    }
    resume = async () => undefined;
    createAnalyser() {
      return { fftSize: 0, getByteTimeDomainData: (into: Uint8Array) => into.set(windowWithRms(page.rms)) };
    }
    createMediaStreamSource() {
      return { connect: vi.fn(), disconnect: vi.fn() };
    }
  }
  const env: MicTestEnvironment = {
    audioContextClass: () => (page.hasAudioContext ? (FakeContext as unknown as typeof AudioContext) : undefined),
    openMicrophone: vi.fn(async () => {
      page.opened += 1;
      if (page.openFailure) throw page.openFailure;
      if (page.holdOpen) return new Promise<MediaStream>((resolve) => (page.pendingOpen = () => resolve(stream())));
      return stream();
    }),
    requestFrame: (tick) => {
      const handle = page.nextHandle++;
      page.frames.set(handle, tick);
      return handle;
    },
    cancelFrame: (handle) => page.frames.delete(handle),
    setTimer: (done, ms) => {
      expect(ms).toBe(MIC_TEST_MS);
      const handle = page.nextHandle++;
      page.timers.set(handle, done);
      return handle;
    },
    clearTimer: (handle) => page.timers.delete(handle),
  };
  return { page, env };
}

function startTest(env: MicTestEnvironment) {
  const views: MicTestView[] = [];
  const test = new MicTest((view) => views.push(view), env);
  return { test, views, last: () => views[views.length - 1] };
}

const released = (page: ReturnType<typeof fakePage>['page']) => {
  expect(page.openStreams()).toBe(0);
  expect(page.openContexts()).toBe(0);
  expect(page.frames.size).toBe(0);
  expect(page.timers.size).toBe(0);
};

test('a voice only in the last second passes: the peak decides, not the average', async () => {
  const { page, env } = fakePage();
  const { test: mic, last, views } = startTest(env);
  await mic.start();
  page.rms = 0.01;
  for (let i = 0; i < 240; i += 1) page.frame();
  expect(last()).toMatchObject({ phase: 'testing', level: 0 });
  page.rms = 0.2;
  page.frame();
  expect(last().level).toBe(1);
  page.rms = 0;
  page.frame();
  page.finish();

  expect(last()).toEqual({ phase: 'ok', level: 0, errorKey: null });
  expect(views.some((view) => view.phase === 'testing' && view.level === 1)).toBe(true);
  released(page);
});

test('a steady hum under the silence threshold shows an empty bar and ends silent', async () => {
  const { page, env } = fakePage();
  const { test: mic, views, last } = startTest(env);
  page.rms = 0.01;
  await mic.start();
  for (let i = 0; i < 10; i += 1) page.frame();
  page.finish();

  expect(views.every((view) => view.level === 0)).toBe(true);
  expect(last().phase).toBe('silent');
  released(page);
});

test.each([
  ['refused access', Object.assign(new Error('no'), { name: 'NotAllowedError' }), 'micTest.errorBlocked'],
  ['no device', Object.assign(new Error('none'), { name: 'NotFoundError' }), 'micTest.errorNoDevice'],
  ['a failure that is no error', 'odd', 'micTest.errorNoDevice'],
])('%s ends in an error with its own text', async (_name, failure, key) => {
  const { page, env } = fakePage();
  page.openFailure = failure;
  const { test: mic, last } = startTest(env);
  await mic.start();
  expect(last()).toEqual({ phase: 'error', level: 0, errorKey: key });
  released(page);
});

test('without an audio engine the microphone is never opened', async () => {
  const { page, env } = fakePage();
  page.hasAudioContext = false;
  const { test: mic, last } = startTest(env);
  await mic.start();
  expect(last()).toEqual({ phase: 'error', level: 0, errorKey: 'micTest.errorNoWebAudio' });
  expect(page.opened).toBe(0);
});

test('a microphone that goes away during the test ends in an error and is released', async () => {
  const { page, env } = fakePage();
  const { test: mic, last } = startTest(env);
  await mic.start();
  page.rms = 0.2;
  page.frame();
  page.tracks[0].dispatchEvent(new Event('ended'));
  expect(last()).toEqual({ phase: 'error', level: 0, errorKey: 'micTest.errorDeviceLost' });
  released(page);
  page.finish();
  expect(last().phase).toBe('error');
});

test('closing the panel during a run releases at once and reports nothing more', async () => {
  const { page, env } = fakePage();
  const { test: mic, views } = startTest(env);
  await mic.start();
  page.frame();
  const seen = views.length;
  mic.dispose();
  released(page);
  page.frame();
  page.finish();
  expect(views).toHaveLength(seen);
  await mic.start();
  expect(page.opened).toBe(1);
});

test('closing the panel while the microphone is still opening stops the stream as soon as it arrives', async () => {
  const { page, env } = fakePage();
  page.holdOpen = true;
  const { test: mic, views } = startTest(env);
  const starting = mic.start();
  mic.dispose();
  page.pendingOpen?.(undefined as never);
  await starting;
  expect(page.tracks).toHaveLength(1);
  released(page);
  expect(views.map((view) => view.phase)).toEqual(['testing']);
});

test('a new run releases the one before and starts from a zero peak', async () => {
  const { page, env } = fakePage();
  const { test: mic, last } = startTest(env);
  await mic.start();
  page.rms = 0.2;
  page.frame();
  page.rms = 0;
  await mic.start();
  expect(page.tracks[0].readyState).toBe('ended');
  expect(page.openStreams()).toBe(1);
  page.frame();
  page.finish();
  expect(last().phase).toBe('silent');
  released(page);
});
