import { t } from '../locales/i18n';
import { answerText, appendEmailSignature, finishAnswer, formatSupportGreeting } from './answerFormatting';

test.each([
  ['Hi there — thanks for reaching out.', 'Hi there,\n\nThanks for reaching out.'],
  ['hello, - we are on it', 'hello,\n\nWe are on it'],
  ['Bonjour à vous – écrivez-nous', 'Bonjour à vous,\n\nÉcrivez-nous'],
  ['Hola a todos - gracias', 'Hola a todos,\n\nGracias'],
  ['Hi Anna — thanks', 'Hi Anna — thanks'],
  ['Thanks — hi', 'Thanks — hi'],
])('support greeting: %j', (answer, expected) => {
  expect(formatSupportGreeting(answer)).toBe(expected);
});

test.each([
  ['Dear team,\n\nDone.\n\n', 'Best,\nAlex', 'Dear team,\n\nDone.\n\nBest,\nAlex'],
  ['Dear team,\n\nDone.\n\nBest,\nAlex  \n', '  Best,\nAlex ', 'Dear team,\n\nDone.\n\nBest,\nAlex'],
  ['Dear team,\n\nDone.  ', '   ', 'Dear team,\n\nDone.  '],
])('e-mail signature: %j with %j', (answer, signature, expected) => {
  expect(appendEmailSignature(answer, signature)).toBe(expected);
});

test('each command finishes its answer its own way; others are left as they are', () => {
  expect(finishAnswer('builtin.polish', 'A ; b  .', '')).toBe('A, b.');
  expect(finishAnswer('builtin.email', 'Hello', 'Sig')).toBe('Hello\n\nSig');
  expect(finishAnswer('builtin.fix_grammar', '```\ncode ;\n```', 'Sig')).toBe('```\ncode ;\n```');
});

test.each([
  ['no text', { other: 1 }, t('errors.commandRun')],
  ['a text that is not a string', { text: 3 }, t('errors.commandRun')],
  ['nothing', null, t('errors.commandRun')],
  ['an empty text', { text: '' }, t('errors.emptyCommandResult')],
  ['only white space', { text: ' \n\t' }, t('errors.emptyCommandResult')],
])('an answer with %s fails with a message of our own', (_name, result, message) => {
  expect(() => answerText(result)).toThrow(message);
});
