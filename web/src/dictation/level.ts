// The live microphone level: the loudness of one analyser window mapped to 0..1.

/** Samples in one analyser window (the analyser's FFT size). */
export const LEVEL_WINDOW = 1024;

const SILENCE_RMS = 0.015;
const LEVEL_GAIN = 12;

/** Level of a window of byte time-domain data (128 is silence): (rms − 0.015) × 12, clamped to 0..1. */
export function levelFromTimeDomain(bytes: Uint8Array): number {
  let sumOfSquares = 0;
  for (const byte of bytes) {
    const value = (byte - 128) / 128;
    sumOfSquares += value * value;
  }
  const rms = Math.sqrt(sumOfSquares / LEVEL_WINDOW);
  return Math.min(1, Math.max(0, (rms - SILENCE_RMS) * LEVEL_GAIN));
}
