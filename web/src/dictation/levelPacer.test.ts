import { createLevelPacer, LEVEL_SEND_INTERVAL_MS } from './levelPacer';

const I = LEVEL_SEND_INTERVAL_MS;

test.each([
  ['silence sends nothing', [[0, 0], [0, 17], [0, 50]], [false, false, false]],
  ['the first sound goes at once', [[0, 0], [0.3, 17]], [false, true]],
  ['a frame inside the interval waits, the next one after it goes', [[0.3, 0], [0.5, 17], [0.5, I]], [true, false, true]],
  ['a change too small to see is skipped', [[0.3, 0], [0.302, I], [0.31, 2 * I]], [true, false, true]],
  ['falling back to silence is sent, once', [[0.3, 0], [0, 17], [0, I], [0, 2 * I]], [true, false, true, false]],
  ['a loud steady voice sends one level per interval', [[0.2, 0], [0.6, 16.7], [0.4, 33.3], [0.7, 50], [0.3, 66.7]], [true, false, true, false, true]],
] as const)('%s', (_, frames, sent) => {
  const pace = createLevelPacer();
  expect(frames.map(([level, now]) => pace(level, now))).toEqual(sent);
});
