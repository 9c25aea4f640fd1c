import { templateIssues } from './templateIssues';

test.each([
  ['Rewrite {{selected_text}} in a {{ tone }} tone for {{user_language}}.', false, []],
  ['Rewrite {{selected_text in a clear way.', true, []],
  ['Rewrite selected_text}} please', true, []],
  ['Use {{tone}} then }} and {{', true, []],
  ['Say {{Selected_Text}} and {{my-name}} and {{Selected_Text}}', false, ['{{Selected_Text}}', '{{my-name}}']],
  ['Odd {{{tone}}}', false, []],
  ['{{}} empty', false, ['{{}}']],
  ['', false, []],
])('%j', (template, unbalanced, unknown) => {
  expect(templateIssues(template)).toEqual({ unbalanced, unknown });
});
