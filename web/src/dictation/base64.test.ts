import { encodeBase64 } from './base64';

function bytesOfLength(length: number): Uint8Array {
  return Uint8Array.from({ length }, (_, i) => (i * 131 + 7) % 256);
}

test.each([0, 1, 2, 3, 32767, 32768, 32769, 65536 + 5, 200_000])(
  '%i bytes encode like standard base64 across piece boundaries',
  (length) => {
    const bytes = bytesOfLength(length);
    expect(encodeBase64(bytes)).toBe(Buffer.from(bytes).toString('base64'));
  },
);

test('uses the standard alphabet and padding', () => {
  expect(encodeBase64(Uint8Array.of(0xfb, 0xff, 0xbf, 0x01))).toBe('+/+/AQ==');
});
