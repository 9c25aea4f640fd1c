// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks) of binary data.

const PIECE_BYTES = 32768;

/** Encodes bytes as base64, turning them into byte-valued characters one bounded piece at a time. */
export function encodeBase64(bytes: Uint8Array): string {
  const pieces: string[] = [];
  for (let start = 0; start < bytes.length; start += PIECE_BYTES) {
    pieces.push(String.fromCharCode(...bytes.subarray(start, start + PIECE_BYTES)));
  }
  return btoa(pieces.join(''));
}
