// Microphone capture on the audio rendering thread: gathers the first channel of the first input and
// posts it to the page in batches of at least 4096 frames, each batch's buffer transferred, not copied.
// Frames still gathered when capture ends are never posted.

const BATCH_FRAMES = 4096;

class OrvikCaptureProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this._chunks = [];
    this._length = 0;
  }

  process(inputs) {
    const input = inputs[0];
    const channel = input && input[0];
    if (!channel || channel.length === 0) return true;

    this._chunks.push(channel.slice());
    this._length += channel.length;
    if (this._length >= BATCH_FRAMES) {
      const batch = new Float32Array(this._length);
      let offset = 0;
      for (const chunk of this._chunks) {
        batch.set(chunk, offset);
        offset += chunk.length;
      }
      this.port.postMessage(batch, [batch.buffer]);
      this._chunks = [];
      this._length = 0;
    }
    return true;
  }
}

registerProcessor('orvik-capture', OrvikCaptureProcessor);
