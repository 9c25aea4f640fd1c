import { invoke } from './bridge';

/** Puts the text on the desktop's clipboard; rejects with the host's error text. */
export async function writeClipboard(text: string): Promise<void> {
  await invoke('write_clipboard', { text });
}
