import { levelFromTimeDomain } from './level';

const steady = (byte: number) => new Uint8Array(1024).fill(byte);
const alternating = (swing: number) => Uint8Array.from({ length: 1024 }, (_, i) => 128 + (i % 2 ? swing : -swing));

test.each([
  ['silence', steady(128), 0],
  ['rms 0.0156 (just above the floor)', steady(130), (2 / 128 - 0.015) * 12],
  ['rms 0.0078 (below the floor)', alternating(1), 0],
  ['rms 0.0469', alternating(6), (6 / 128 - 0.015) * 12],
  ['rms 0.0781', steady(138), (10 / 128 - 0.015) * 12],
  ['rms 0.1016 (above full scale)', steady(141), 1],
  ['full swing', alternating(127), 1],
])('%s gives its level', (_name, bytes, level) => {
  expect(levelFromTimeDomain(bytes)).toBeCloseTo(level, 10);
});
