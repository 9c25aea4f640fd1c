import { t, UI_LANGUAGES } from '../locales/i18n';
import { BUILTIN_COMMANDS, builtinTextKey, commandIcon, findBuiltinCommand } from './builtinCommands';

test('the six built-ins in their fixed order', () => {
  expect(
    BUILTIN_COMMANDS.map((c) => [c.id, t(c.name, undefined, 'en'), c.tone, c.outputMode, c.defaultHotkey ?? null, c.icon, c.builtin]),
  ).toEqual([
    ['builtin.polish', 'Polish text', 'natural', 'replace', 'CmdOrCtrl+Shift+P', 'sparkles', true],
    ['builtin.professional', 'Make professional', 'professional', 'replace', null, 'briefcase', true],
    ['builtin.email', 'Format as email', 'professional', 'replace', 'CmdOrCtrl+Shift+E', 'mail', true],
    ['builtin.support_messaging', 'Support Messaging', 'professional', 'replace', null, 'message-circle', true],
    ['builtin.summarize', 'Summarize', 'concise', 'preview', null, 'list', true],
    ['builtin.fix_grammar', 'Fix grammar', 'preserve', 'replace', 'CmdOrCtrl+Shift+G', 'check-check', true],
  ]);
  expect(BUILTIN_COMMANDS.some((c) => 'defaultHotkey' in c && c.defaultHotkey === undefined)).toBe(false);
});

test('built-ins hold their localisation keys, and every key has a text in each language', () => {
  expect(findBuiltinCommand('builtin.fix_grammar')).toMatchObject({
    name: 'builtinCommands.fixGrammar.name',
    description: 'builtinCommands.fixGrammar.description',
    prompt: 'builtinCommands.fixGrammar.prompt',
  });
  for (const command of BUILTIN_COMMANDS) {
    for (const field of ['name', 'description', 'prompt'] as const) {
      const key = builtinTextKey(command.id, field);
      expect(key).toBe(command[field]);
      for (const language of UI_LANGUAGES) expect(t(key!, undefined, language)).not.toBe(key);
    }
  }
  expect(t('builtinCommands.supportMessaging.description', undefined, 'en')).toBe(
    'Rewrite customer support replies with a friendly, empathetic tone.',
  );
});

test.each(['custom.1', 'builtin.unknown', 'builtinCommands.polish', ''])('%j has no built-in and no keys', (id) => {
  expect(findBuiltinCommand(id)).toBeUndefined();
  expect(builtinTextKey(id, 'name')).toBeUndefined();
});

test.each([
  ['mail', 'mail'],
  ['check-check', 'check-check'],
  ['rocket', 'sparkles'],
  ['', 'sparkles'],
])('icon %j draws as %j', (icon, drawn) => {
  expect(commandIcon(icon)).toBe(drawn);
});
