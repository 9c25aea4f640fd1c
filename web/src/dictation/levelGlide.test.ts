import { glideEnded, glideTowards, glideValue, restingAt } from './levelGlide';

test.each([
  [0, 0.2],
  [20, 0.3],
  [40, 0.4],
  [80, 0.6],
  [500, 0.6],
])('a glide from 0.2 to 0.6 begun at 0 shows at %i ms %s', (now, shown) => {
  expect(glideValue({ from: 0.2, to: 0.6, startedAt: 0 }, now)).toBeCloseTo(shown, 10);
});

test('a new value mid-glide starts from what is shown, and the glide ends 80 ms later', () => {
  const first = glideTowards(restingAt(0), 0.8, 0);
  const second = glideTowards(first, 0.2, 40);
  expect(second).toEqual({ from: expect.closeTo(0.4, 10), to: 0.2, startedAt: 40 });
  expect(glideTowards(second, 0.2, 60)).toBe(second);
  expect([glideEnded(second, 119), glideEnded(second, 120)]).toEqual([false, true]);
  expect(glideEnded(restingAt(0.5), 0)).toBe(true);
});
