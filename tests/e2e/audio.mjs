// WAV files that the test microphone plays (Chromium's fake capture device loops them).
import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function writeWav(samples, rate) {
  const data = Buffer.alloc(samples.length * 2);
  samples.forEach((v, i) => data.writeInt16LE(Math.max(-32768, Math.min(32767, Math.round(v * 32767))), i * 2));
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  const file = join(mkdtempSync(join(tmpdir(), 'mic-')), 'mic.wav');
  writeFileSync(file, Buffer.concat([header, data]));
  return file;
}

/** A voice-like signal: a 180 Hz tone with harmonics, swelling like syllables; `loudness` scales it. */
export function speechLikeWav(seconds = 4, rate = 48000, loudness = 1) {
  const samples = new Float32Array(seconds * rate).map((_, i) => {
    const t = i / rate;
    const syllable = 0.5 + 0.5 * Math.sin(2 * Math.PI * 3 * t);
    const voice = Math.sin(2 * Math.PI * 180 * t) + 0.5 * Math.sin(2 * Math.PI * 360 * t) + 0.25 * Math.sin(2 * Math.PI * 540 * t);
    return 0.35 * loudness * syllable * voice;
  });
  return writeWav(samples, rate);
}

export function silentWav(seconds = 4, rate = 48000) {
  return writeWav(new Float32Array(seconds * rate), rate);
}

/** Reads the format and the duration of a 16-bit PCM WAV upload. */
export function describeWav(buffer) {
  const text = (at, n) => buffer.toString('ascii', at, at + n);
  if (text(0, 4) !== 'RIFF' || text(8, 4) !== 'WAVE') throw new Error('not a WAV file');
  const channels = buffer.readUInt16LE(22);
  const rate = buffer.readUInt32LE(24);
  const bits = buffer.readUInt16LE(34);
  const dataBytes = buffer.readUInt32LE(40);
  return { channels, rate, bits, seconds: dataBytes / (rate * channels * (bits / 8)) };
}
