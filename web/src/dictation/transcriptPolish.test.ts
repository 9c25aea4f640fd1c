import { findBuiltinCommand } from '../commands/builtinCommands';
import type { CommandRecord } from '../commands/types';
import { requestCompletion, type CompletionArgs } from './aiBackend';
import { polishTranscript } from './transcriptPolish';

vi.mock('./aiBackend', () => ({ requestCompletion: vi.fn() }));

const complete = vi.mocked(requestCompletion);
const polishCommand = findBuiltinCommand('builtin.polish') as CommandRecord;

function sent(): CompletionArgs {
  expect(complete).toHaveBeenCalledTimes(1);
  return complete.mock.calls[0][0];
}

beforeEach(() => {
  complete.mockReset();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('full polish', () => {
  test('sends the polish prompt and the filled English command prompt, then tidies the answer', async () => {
    complete.mockResolvedValue({ text: 'Item one.\nItem two; really.' });

    const text = await polishTranscript('item one item two really', [], polishCommand, 'casual', '/usr/bin/gedit');

    const { messages, temperature } = sent();
    expect(temperature).toBe(0.4);
    expect(messages.map((m) => m.role)).toEqual(['system', 'user']);
    expect(messages[0].content).toMatch(/^You polish dictated speech before it is inserted\. /);
    expect(messages[0].content).toContain('such as "et". merge the clause');
    expect(messages[0].content).toMatch(/with no quotes or commentary\.$/);
    expect(messages[1].content).toMatch(
      /^Rewrite the following text to be clearer and more natural\. Keep the same language as the input \(the same language as the input\), the same meaning, and a natural tone\./,
    );
    expect(messages[1].content).toMatch(/no commentary\.\n\nitem one item two really$/);
    expect(text).toBe('Item one. Item two, really.');
  });

  test('fills an edited prompt: preserved tone, unknown app, empty title, UTC date', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2024-03-01T23:30:00-05:00'));
    complete.mockResolvedValue({ text: 'ok' });
    const edited = {
      ...polishCommand,
      tone: 'preserve',
      prompt: '{{tone}}|{{active_app}}|{{window_title}}|{{user_language}}|{{current_date}}|{{selected_text}}',
    };

    await polishTranscript('hello', [], edited, 'casual', '');

    expect(sent().messages[1].content).toBe('casual|unknown||the same language as the input|2024-03-02|hello');
  });

  test('appends the dictionary hint to the polish prompt', async () => {
    complete.mockResolvedValue({ text: 'ok' });
    await polishTranscript('hello', ['Velora', 'Parlex'], polishCommand, 'natural', 'app');
    expect(sent().messages[0].content).toMatch(
      /commentary\. The speaker uses these terms; correct any mistranscription to match their exact spelling: Velora, Parlex\.$/,
    );
  });
});

describe('dictionary-only correction', () => {
  test('sends the transcript itself under the dictionary prompt with the hint for real terms only', async () => {
    complete.mockResolvedValue({ text: 'Call  Parlex ; now.' });

    const text = await polishTranscript('Call parlay; now.', [' ', ' Parlex '], polishCommand, 'natural', 'app', true);

    expect(sent()).toEqual({
      temperature: 0.2,
      messages: [
        {
          role: 'system',
          content:
            "You fix ONLY mistranscribed occurrences of the speaker's known terms, rewriting them to the exact spelling/capitalization given. Do NOT change punctuation, wording, casing, or anything else, and do NOT add or remove any other words. Return ONLY the corrected text, with no quotes or commentary. The speaker uses these terms; correct any mistranscription to match their exact spelling: Parlex.",
        },
        { role: 'user', content: 'Call parlay; now.' },
      ],
    });
    expect(text).toBe('Call Parlex; now.');
  });
});

describe('fallback to the given transcript', () => {
  test.each([
    ['a rejected call', () => complete.mockRejectedValue(new Error('Model unavailable')), true],
    ['a result without text', () => complete.mockResolvedValue({} as never), true],
    ['a non-string text', () => complete.mockResolvedValue({ text: 42 } as never), true],
    ['an empty text', () => complete.mockResolvedValue({ text: '' }), false],
    ['a text that cleans to nothing', () => complete.mockResolvedValue({ text: 'Um, uh.' }), false],
  ])('%s', async (_name, answer, warns) => {
    answer();
    await expect(polishTranscript('so we start at nine', [], polishCommand, 'natural', 'app')).resolves.toBe(
      'so we start at nine',
    );
    if (warns) {
      expect(console.warn).toHaveBeenCalledWith('Dictation polish failed; using raw transcript:', expect.any(Error));
    } else {
      expect(console.warn).not.toHaveBeenCalled();
    }
  });
});
