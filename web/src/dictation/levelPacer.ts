// How often the live level crosses to the bar window. The bar needs a new value only as often as
// the eye follows a level (about 30 times a second, its bars easing between values), so the meter
// reads the microphone at that rate, and a value goes only when it moved by a visible amount.
// Silence sends nothing at all.

/** Time between two readings of the meter, and the shortest between two levels sent to the bar, in ms. */
export const LEVEL_SEND_INTERVAL_MS = 30;

/** Smallest change of the level worth sending (a tenth of a pixel on the tallest bar). */
export const LEVEL_SEND_STEP = 0.004;

/** A filter over one dictation's levels: true when `level`, measured at `now` (ms), is to be sent. */
export function createLevelPacer(): (level: number, now: number) => boolean {
  let lastLevel = 0;
  let lastSentAt = Number.NEGATIVE_INFINITY;
  return (level, now) => {
    const changed = level === 0 ? lastLevel !== 0 : Math.abs(level - lastLevel) >= LEVEL_SEND_STEP;
    if (!changed || now - lastSentAt < LEVEL_SEND_INTERVAL_MS) return false;
    lastLevel = level;
    lastSentAt = now;
    return true;
  };
}
