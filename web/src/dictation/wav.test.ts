import { encodeUploadWav, resampledLength, writeWavPcm16 } from './wav';

const ascii = (bytes: Uint8Array, from: number) => String.fromCharCode(...bytes.subarray(from, from + 4));

describe('writeWavPcm16', () => {
  test('writes the 44-byte PCM header for the given rate', () => {
    const bytes = writeWavPcm16(new Float32Array(3), 16000);
    const view = new DataView(bytes.buffer);
    expect(bytes).toHaveLength(50);
    expect([ascii(bytes, 0), ascii(bytes, 8), ascii(bytes, 12), ascii(bytes, 36)]).toEqual(['RIFF', 'WAVE', 'fmt ', 'data']);
    expect({
      chunkSize: view.getUint32(4, true),
      fmtSize: view.getUint32(16, true),
      format: view.getUint16(20, true),
      channels: view.getUint16(22, true),
      rate: view.getUint32(24, true),
      byteRate: view.getUint32(28, true),
      blockAlign: view.getUint16(32, true),
      bits: view.getUint16(34, true),
      dataSize: view.getUint32(40, true),
    }).toEqual({
      chunkSize: 42,
      fmtSize: 16,
      format: 1,
      channels: 1,
      rate: 16000,
      byteRate: 32000,
      blockAlign: 2,
      bits: 16,
      dataSize: 6,
    });
  });

  test.each([
    [1, 32767],
    [1.5, 32767],
    [-1, -32768],
    [-3, -32768],
    [0.5, 16383],
    [-0.5, -16384],
    [0, 0],
    [NaN, 0],
  ])('stores sample %s as %s', (sample, stored) => {
    const bytes = writeWavPcm16(Float32Array.of(sample), 16000);
    expect(new DataView(bytes.buffer).getInt16(44, true)).toBe(stored);
  });
});

test.each([
  [48000, 48000, 16000],
  [12288, 48000, 4096],
  [441, 44100, 160],
  [1, 44100, 1],
  [0, 48000, 1],
])('%s samples at %s Hz resample to %s samples at 16000 Hz', (length, rate, expected) => {
  expect(resampledLength(length, rate, 16000)).toBe(expected);
});

describe('encodeUploadWav', () => {
  afterEach(() => vi.unstubAllGlobals());

  const rateOf = (bytes: Uint8Array) => new DataView(bytes.buffer).getUint32(24, true);

  /** An offline renderer that records how it was built and renders silence of the asked length. */
  function stubOfflineRenderer() {
    const built: { length: number; rate: number; sourceFrames?: number; sourceRate?: number } = { length: 0, rate: 0 };
    class FakeOfflineContext {
      destination = {};
      constructor(_channels: number, length: number, rate: number) {
        built.length = length;
        built.rate = rate;
      }
      createBuffer(_channels: number, frames: number, rate: number) {
        built.sourceFrames = frames;
        built.sourceRate = rate;
        return { getChannelData: () => new Float32Array(frames) };
      }
      createBufferSource() {
        return { buffer: null, connect: vi.fn(), start: vi.fn() };
      }
      async startRendering() {
        return { getChannelData: () => new Float32Array(built.length) };
      }
    }
    vi.stubGlobal('OfflineAudioContext', FakeOfflineContext);
    return built;
  }

  test('joins the batches and resamples 48000 Hz audio to a 16000 Hz file', async () => {
    const built = stubOfflineRenderer();
    const batches = [new Float32Array(4096), new Float32Array(4096), new Float32Array(4096)];

    const bytes = await encodeUploadWav(batches, 48000);

    expect(built).toEqual({ length: 4096, rate: 16000, sourceFrames: 12288, sourceRate: 48000 });
    expect(bytes).toHaveLength(8236);
    expect(rateOf(bytes)).toBe(16000);
  });

  /**
   * An offline renderer that plays what it is given: the source buffer, once connected and started, is
   * rendered at the context's rate by linear interpolation; anything else renders silence.
   */
  function stubPlayingRenderer() {
    type Buffer = { sampleRate: number; getChannelData: (channel: number) => Float32Array };
    class FakeOfflineContext {
      destination = {};
      private player?: { buffer: Buffer | null; connectedTo: unknown; started: boolean };
      constructor(
        _channels: number,
        private readonly length: number,
        private readonly sampleRate: number,
      ) {}
      createBuffer(_channels: number, frames: number, rate: number): Buffer {
        const data = new Float32Array(frames);
        return { sampleRate: rate, getChannelData: () => data };
      }
      createBufferSource() {
        const player = {
          buffer: null as Buffer | null,
          connectedTo: undefined as unknown,
          started: false,
          connect: (node: unknown) => void (player.connectedTo = node),
          start: () => void (player.started = true),
        };
        this.player = player;
        return player;
      }
      async startRendering() {
        const out = new Float32Array(this.length);
        const player = this.player;
        if (player?.buffer && player.started && player.connectedTo === this.destination) {
          const source = player.buffer.getChannelData(0);
          const step = player.buffer.sampleRate / this.sampleRate;
          out.forEach((_, i) => {
            const position = i * step;
            const before = Math.floor(position);
            const after = Math.min(before + 1, source.length - 1);
            const weight = position - before;
            out[i] = (source[before] ?? 0) * (1 - weight) + (source[after] ?? 0) * weight;
          });
        }
        return { getChannelData: () => out };
      }
    }
    vi.stubGlobal('OfflineAudioContext', FakeOfflineContext);
  }

  test.each([48000, 44100])('a 440 Hz tone captured at %s Hz is the same tone in the 16000 Hz file', async (rate) => {
    stubPlayingRenderer();
    const tone = (sampleRate: number, frames: number) =>
      Float32Array.from({ length: frames }, (_, i) => 0.5 * Math.sin((2 * Math.PI * 440 * i) / sampleRate));
    const captured = tone(rate, rate / 10);

    const bytes = await encodeUploadWav([captured.subarray(0, 1000), captured.subarray(1000)], rate);

    expect(rateOf(bytes)).toBe(16000);
    const uploaded = Array.from(new Int16Array(bytes.buffer.slice(44)), (sample) => sample / 32768);
    const expected = tone(16000, 1600);
    expect(uploaded).toHaveLength(expected.length);
    const worst = Math.max(...uploaded.map((sample, i) => Math.abs(sample - expected[i])));
    expect(worst).toBeLessThan(0.01);
  });

  test('writes 16000 Hz audio as it is, without the renderer', async () => {
    const built = stubOfflineRenderer();
    const bytes = await encodeUploadWav([Float32Array.of(0.5), Float32Array.of(-0.5)], 16000);

    expect(built.length).toBe(0);
    expect(Array.from(new Int16Array(bytes.buffer.slice(44)))).toEqual([16383, -16384]);
  });

  test('without an offline renderer the file keeps the capture rate', async () => {
    vi.stubGlobal('OfflineAudioContext', undefined);
    const bytes = await encodeUploadWav([new Float32Array(4800)], 48000);
    expect(rateOf(bytes)).toBe(48000);
    expect(bytes).toHaveLength(44 + 9600);
  });

  test('rejects a recording without samples', async () => {
    await expect(encodeUploadWav([new Float32Array(0)], 48000)).rejects.toThrow('No audio samples were captured.');
  });
});
