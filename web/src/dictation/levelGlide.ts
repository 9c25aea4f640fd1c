// How the HUD follows the live level: each new value is reached linearly over 80 ms from wherever
// the shown value is when it arrives. The glide is drawn by script on every other display frame:
// each frame costs the whole way to the screen (the bar page, its compositor and the host's drawing
// in software), and the level itself changes only about 30 times a second.

/** Time to reach a new value, in milliseconds. */
export const LEVEL_FOLLOW_MS = 80;

/** Shortest time between two drawn frames of a glide: every other frame of a 60 Hz display. */
export const GLIDE_FRAME_MS = 25;

export interface Glide {
  from: number;
  to: number;
  startedAt: number;
}

/** A glide that rests at `value`. */
export const restingAt = (value: number): Glide => ({ from: value, to: value, startedAt: Number.NEGATIVE_INFINITY });

/** The value shown at `now` (ms). */
export function glideValue(glide: Glide, now: number): number {
  const progress = Math.min(1, Math.max(0, (now - glide.startedAt) / LEVEL_FOLLOW_MS));
  return glide.from + (glide.to - glide.from) * progress;
}

/** The glide towards `to` from what is shown at `now`; the same glide when it already heads there. */
export function glideTowards(glide: Glide, to: number, now: number): Glide {
  return to === glide.to ? glide : { from: glideValue(glide, now), to, startedAt: now };
}

export const glideEnded = (glide: Glide, now: number): boolean => now - glide.startedAt >= LEVEL_FOLLOW_MS;
