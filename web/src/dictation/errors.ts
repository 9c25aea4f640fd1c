/** A dictation failure whose message is the user-facing text, already localised. */
export class DictationError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'DictationError';
  }
}
