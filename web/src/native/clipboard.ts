import { call } from './host';

/** Puts the text on the desktop's clipboard; rejects with the host's error text. */
export async function writeClipboard(text: string): Promise<void> {
  await call('write_clipboard', { text });
}
