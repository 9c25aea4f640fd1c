import { setCurrentLanguage, t } from '../locales/i18n';
import { findBuiltinCommand } from './builtinCommands';
import { builtinResetChanges, displayTextFor, isBuiltinEdited, isDefaultText, promptTextFor } from './builtinTexts';
import type { CommandRecord } from './types';

const POLISH = 'builtin.polish';
const polishKey = 'builtinCommands.polish.prompt';
const text = (key: string, language: string) => t(key, undefined, language);
const polish = (changes: Partial<CommandRecord> = {}): CommandRecord => ({ ...findBuiltinCommand(POLISH)!, ...changes });
const custom = (changes: Partial<CommandRecord> = {}): CommandRecord => ({
  id: 'custom.1',
  name: 'Mine',
  description: 'My own',
  prompt: 'Shout {{selected_text}}',
  tone: 'natural',
  outputMode: 'replace',
  builtin: false,
  icon: 'sparkles',
  ...changes,
});

afterEach(() => setCurrentLanguage('en'));

describe('isDefaultText', () => {
  test.each([
    ['the key itself', POLISH, 'prompt', polishKey, true],
    ['the English text', POLISH, 'prompt', text(polishKey, 'en'), true],
    ['the French text', POLISH, 'prompt', text(polishKey, 'fr'), true],
    ['the Spanish name', 'builtin.fix_grammar', 'name', text('builtinCommands.fixGrammar.name', 'es'), true],
    ['an edited text', POLISH, 'prompt', 'Make it shine: {{selected_text}}', false],
    ['the English text with a trailing blank', POLISH, 'prompt', `${text(polishKey, 'en')} `, false],
    ['the English text with its placeholders filled', POLISH, 'prompt', text(polishKey, 'en').replace('{{tone}}', 'natural'), false],
    ['the prompt of another built-in', POLISH, 'prompt', text('builtinCommands.summarize.prompt', 'en'), false],
    ["the built-in's name given as its description", POLISH, 'description', text('builtinCommands.polish.name', 'en'), false],
    ['a custom id', 'custom.1', 'name', 'builtinCommands.polish.name', false],
  ] as const)('%s', (_, id, field, value, expected) => {
    expect(isDefaultText(id, field, value)).toBe(expected);
  });
});

describe('display and run texts', () => {
  test('an unedited built-in is shown in the interface language but runs the English prompt', () => {
    setCurrentLanguage('fr');
    const stored = polish({ prompt: text(polishKey, 'es') });
    expect(displayTextFor(stored, 'name', (key) => t(key))).toBe(text('builtinCommands.polish.name', 'fr'));
    expect(displayTextFor(stored, 'prompt', (key) => t(key))).toBe(text(polishKey, 'fr'));
    expect(promptTextFor(stored)).toBe(text(polishKey, 'en'));
    expect(promptTextFor(stored)).toContain('Rewrite the following text to be clearer');
  });

  test('an edited built-in shows and runs exactly its stored text', () => {
    setCurrentLanguage('es');
    const stored = polish({ name: 'Pulir', prompt: 'Pule esto: {{selected_text}}' });
    expect(displayTextFor(stored, 'name', (key) => t(key))).toBe('Pulir');
    expect(promptTextFor(stored)).toBe('Pule esto: {{selected_text}}');
  });

  test('a custom command shows its stored fields even when they equal a built-in text', () => {
    const mine = custom({ name: 'builtinCommands.polish.name', prompt: text(polishKey, 'fr') });
    expect(displayTextFor(mine, 'name', (key) => t(key))).toBe('builtinCommands.polish.name');
    expect(promptTextFor(mine)).toBe(text(polishKey, 'fr'));
  });
});

describe('edited state and reset', () => {
  test.each([
    ['unedited', {}, false],
    ['prompt changed back to the French text', { prompt: text(polishKey, 'fr') }, false],
    ['description and icon changed', { description: 'Other', icon: 'mail' }, false],
    ['prompt changed', { prompt: 'Other {{selected_text}}' }, true],
    ['name changed', { name: 'Shine' }, true],
    ['tone changed', { tone: 'casual' }, true],
    ['output mode changed', { outputMode: 'preview' }, true],
  ] as const)('%s: %s', (_, changes, edited) => {
    expect(isBuiltinEdited(polish(changes))).toBe(edited);
  });

  test('a custom command is never edited', () => {
    expect(isBuiltinEdited(custom({ tone: 'x' }))).toBe(false);
  });

  test('reset restores the definition fields, keeping id and builtin', () => {
    const edited = polish({ name: 'N', description: 'D', prompt: 'P', tone: 'x', outputMode: 'copy', icon: 'list' });
    expect({ ...edited, ...builtinResetChanges(POLISH) }).toEqual(findBuiltinCommand(POLISH));
    expect(builtinResetChanges('custom.1')).toBeUndefined();
  });
});
