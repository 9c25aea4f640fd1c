// What a run does to the model's answer before it is applied, by command.
import { tidyText } from '../dictation/transcriptRules';
import { t } from '../locales/i18n';

const GREETING_JOINED_BY_DASH =
  /^(hi(?: there)?|hello(?: there)?|hey(?: there)?|bonjour(?: à vous)?|hola(?: a todos)?)\s*[,!.:]?\s*[—–-]\s*([a-zà-ÿ])/i;

/** The support answer, tidied, with a greeting joined to the first sentence by a dash put on its own paragraph. */
export function formatSupportGreeting(answer: string): string {
  return tidyText(answer).replace(
    GREETING_JOINED_BY_DASH,
    (_match, greeting: string, letter: string) => `${greeting},\n\n${letter.toLocaleUpperCase()}`,
  );
}

/** The e-mail answer ending with the signature, unless it already does; a blank signature changes nothing. */
export function appendEmailSignature(answer: string, signature: string): string {
  const trimmedSignature = signature.trim();
  if (trimmedSignature === '') return answer;
  const body = answer.trimEnd();
  return body.endsWith(trimmedSignature) ? body : `${body}\n\n${trimmedSignature}`;
}

/** The answer as the command delivers it. */
export function finishAnswer(commandId: string, answer: string, emailSignature: string): string {
  switch (commandId) {
    case 'builtin.polish':
      return tidyText(answer);
    case 'builtin.support_messaging':
      return formatSupportGreeting(answer);
    case 'builtin.email':
      return appendEmailSignature(answer, emailSignature);
    default:
      return answer;
  }
}

/**
 * The text of a completion result. An answer without text, or with nothing but white space, is a
 * failure: applied, it would wipe out the user's selection.
 */
export function answerText(result: unknown): string {
  const text = (result as { text?: unknown } | null)?.text;
  if (typeof text !== 'string') throw new Error(t('errors.commandRun'));
  if (text.trim() === '') throw new Error(t('errors.emptyCommandResult'));
  return text;
}
