import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

type Processor = {
  process(inputs: Float32Array[][]): boolean;
  port: { postMessage: ReturnType<typeof vi.fn> };
};

/** Runs the capture module as the audio thread would, and returns a fresh processor of its one class. */
function loadProcessor(): { name: string; processor: Processor } {
  const source = readFileSync(resolve(__dirname, '../../public/capture-worklet.js'), 'utf8');
  class AudioWorkletProcessor {
    port = { postMessage: vi.fn() };
  }
  let registered: { name: string; Processor: new () => Processor } | undefined;
  const registerProcessor = (name: string, Processor: new () => Processor) => {
    registered = { name, Processor };
  };
  new Function('AudioWorkletProcessor', 'registerProcessor', source)(AudioWorkletProcessor, registerProcessor);
  return { name: registered!.name, processor: new registered!.Processor() };
}

test('posts 32 render quanta as one transferred batch of 4096 frames and holds the rest back', () => {
  const { name, processor } = loadProcessor();
  expect(name).toBe('orvik-capture');

  // The audio thread hands over the same block object every quantum, with new contents.
  const block = new Float32Array(128);
  for (let i = 0; i < 33; i += 1) expect(processor.process([[block.fill(i)]])).toBe(true);

  expect(processor.port.postMessage).toHaveBeenCalledTimes(1);
  const [batch, transfer] = processor.port.postMessage.mock.calls[0];
  expect(batch).toBeInstanceOf(Float32Array);
  expect(batch).toHaveLength(4096);
  expect([batch[0], batch[128], batch[4095]]).toEqual([0, 1, 31]);
  expect(transfer).toEqual([batch.buffer]);
});

test('ignores inputs without a channel or frames', () => {
  const { processor } = loadProcessor();
  expect(processor.process([])).toBe(true);
  expect(processor.process([[]])).toBe(true);
  expect(processor.process([[new Float32Array(0)]])).toBe(true);
  for (let i = 0; i < 31; i += 1) processor.process([[new Float32Array(128)]]);
  expect(processor.port.postMessage).not.toHaveBeenCalled();
  processor.process([[new Float32Array(128)]]);
  expect(processor.port.postMessage.mock.calls[0][0]).toHaveLength(4096);
});
