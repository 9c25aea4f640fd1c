// The upload file of a dictation: 16-bit mono PCM WAV at 16000 Hz.

import { t } from '../locales/i18n';

export const UPLOAD_RATE = 16000;

const HEADER_BYTES = 44;

type OfflineContextClass = typeof OfflineAudioContext;

function offlineContextClass(): OfflineContextClass | undefined {
  const scope = window as unknown as { webkitOfflineAudioContext?: OfflineContextClass };
  return window.OfflineAudioContext ?? scope.webkitOfflineAudioContext;
}

/** Number of samples a recording of `length` samples has once resampled; never less than 1. */
export function resampledLength(length: number, sourceRate: number, targetRate: number): number {
  return Math.max(1, Math.ceil((length * targetRate) / sourceRate));
}

/** Resamples through the offline renderer; without one the samples come back unchanged. */
export async function resampleOffline(
  samples: Float32Array,
  sourceRate: number,
  targetRate: number,
): Promise<Float32Array> {
  const OfflineContext = offlineContextClass();
  if (!OfflineContext) return samples;
  const context = new OfflineContext(1, resampledLength(samples.length, sourceRate, targetRate), targetRate);
  const buffer = context.createBuffer(1, samples.length, sourceRate);
  buffer.getChannelData(0).set(samples);
  const player = context.createBufferSource();
  player.buffer = buffer;
  player.connect(context.destination);
  player.start(0);
  const rendered = await context.startRendering();
  return rendered.getChannelData(0);
}

function writeAscii(view: DataView, offset: number, text: string): void {
  for (let i = 0; i < text.length; i += 1) view.setUint8(offset + i, text.charCodeAt(i));
}

/** A sample as signed 16 bits: clamped to ±1, scaled by 32768 below zero and 32767 above, truncated; NaN gives 0. */
function toPcm16(sample: number): number {
  if (Number.isNaN(sample)) return 0;
  const clamped = Math.min(1, Math.max(-1, sample));
  return Math.trunc(clamped < 0 ? clamped * 32768 : clamped * 32767);
}

/** The WAV file (44-byte header, then one signed 16-bit sample per frame) of mono samples at `rate`. */
export function writeWavPcm16(samples: Float32Array, rate: number): Uint8Array {
  const dataBytes = samples.length * 2;
  const bytes = new Uint8Array(HEADER_BYTES + dataBytes);
  const view = new DataView(bytes.buffer);
  writeAscii(view, 0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  writeAscii(view, 8, 'WAVE');
  writeAscii(view, 12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, rate, true);
  view.setUint32(28, rate * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  writeAscii(view, 36, 'data');
  view.setUint32(40, dataBytes, true);
  samples.forEach((sample, i) => view.setInt16(HEADER_BYTES + i * 2, toPcm16(sample), true));
  return bytes;
}

function joinBatches(batches: readonly Float32Array[], length: number): Float32Array {
  const joined = new Float32Array(length);
  let offset = 0;
  for (const batch of batches) {
    joined.set(batch, offset);
    offset += batch.length;
  }
  return joined;
}

/** The upload file of the captured batches; rejects when there are no samples. */
export async function encodeUploadWav(batches: readonly Float32Array[], captureRate: number): Promise<Uint8Array> {
  const length = batches.reduce((total, batch) => total + batch.length, 0);
  if (length === 0) throw new Error(t('errors.noAudioSamples'));
  const samples = joinBatches(batches, length);
  if (captureRate === UPLOAD_RATE) return writeWavPcm16(samples, UPLOAD_RATE);
  const resampled = await resampleOffline(samples, captureRate, UPLOAD_RATE);
  // Without an offline renderer the samples come back as they were and keep the capture rate.
  return writeWavPcm16(resampled, resampled === samples ? captureRate : UPLOAD_RATE);
}
