// The optional AI pass over a cleaned transcript: a full polish or a dictionary-only correction.

import { promptTextFor } from '../commands/builtinTexts';
import { fillTemplate, templateVariables } from '../commands/template';
import type { CommandRecord } from '../commands/types';
import { requestCompletion, type CompletionMessage } from './aiBackend';
import { DICTIONARY_ONLY_SYSTEM_PROMPT, POLISH_SYSTEM_PROMPT, dictionaryHint } from './transcriptPrompts';
import { languagePromptName } from './transcriptLanguages';
import { cleanTranscript, tidyText } from './transcriptRules';

function polishMessages(
  transcript: string,
  dictionary: readonly string[],
  polishCommand: CommandRecord,
  defaultTone: string,
  targetApp: string,
  dictionaryOnly: boolean,
): CompletionMessage[] {
  const terms = dictionary.map((entry) => entry.trim()).filter((entry) => entry !== '');
  const basePrompt = dictionaryOnly ? DICTIONARY_ONLY_SYSTEM_PROMPT : POLISH_SYSTEM_PROMPT;
  const system = terms.length > 0 ? basePrompt + dictionaryHint(terms) : basePrompt;
  const user = dictionaryOnly
    ? transcript
    : fillTemplate(
        promptTextFor(polishCommand),
        templateVariables({
          selected_text: transcript,
          active_app: targetApp || 'unknown',
          window_title: '',
          user_language: languagePromptName('auto', 'en'),
          tone: polishCommand.tone === 'preserve' ? defaultTone : polishCommand.tone,
        }),
      );
  return [
    { role: 'system', content: system },
    { role: 'user', content: user },
  ];
}

/**
 * Polishes a cleaned transcript through the backend (or, dictionary-only, just corrects the
 * user's terms). Never fails: on any failure, or an empty answer, the transcript comes back as given.
 */
export async function polishTranscript(
  transcript: string,
  dictionary: readonly string[],
  polishCommand: CommandRecord,
  defaultTone: string,
  targetApp: string,
  dictionaryOnly = false,
): Promise<string> {
  try {
    const messages = polishMessages(transcript, dictionary, polishCommand, defaultTone, targetApp, dictionaryOnly);
    const result = await requestCompletion({ messages, temperature: dictionaryOnly ? 0.2 : 0.4 });
    if (typeof result?.text !== 'string') throw new Error('completion result has no text');
    const cleaned = cleanTranscript(result.text);
    const outcome = dictionaryOnly ? cleaned : tidyText(cleaned);
    return outcome || transcript;
  } catch (error) {
    console.warn('Dictation polish failed; using raw transcript:', error);
    return transcript;
  }
}
