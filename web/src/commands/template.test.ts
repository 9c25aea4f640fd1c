import { fillTemplate, templateVariables } from './template';

const values = { selected_text: 'SEL', tone: 'warm', active_app: 'C:\\app.exe' };

describe('fillTemplate', () => {
  test.each([
    ['plain', 'Tone: {{tone}}.', 'Tone: warm.'],
    ['blanks, tabs and line breaks inside the braces', '{{ tone }}|{{\ttone\n}}', 'warm|warm'],
    ['every occurrence', '{{tone}}{{tone}}', 'warmwarm'],
    ['an upper-case letter is no placeholder', '{{Tone}} {{TONE}}', '{{Tone}} {{TONE}}'],
    ['a hyphen or digit is no placeholder', '{{active-app}} {{tone1}}', '{{active-app}} {{tone1}}'],
    ['an unknown name stays as written, spaces included', '{{ x }} {{name}}', '{{ x }} {{name}}'],
    ['an empty name stays', '{{}} {{ }}', '{{}} {{ }}'],
    ['single or unbalanced braces stay', '{tone} {{tone} {tone}}', '{tone} {{tone} {tone}}'],
    ['extra braces around a placeholder stay around its value', '{{{tone}}} {{{{tone}}}}', '{warm} {{warm}}'],
    ['a placeholder inside an unknown one', '{{ {{tone}} }}', '{{ warm }}'],
    ['an absent variable fills as empty', '[{{window_title}}]', '[]'],
    ['a path is inserted as is', 'App {{active_app}}', 'App C:\\app.exe'],
  ])('%s', (_, template, expected) => {
    expect(fillTemplate(template, values)).toBe(expected);
  });

  test('inserted values are never searched again, nor read as replacement patterns', () => {
    const selection = "{{tone}} $& $1 $$ $' {{ selected_text }}";
    expect(fillTemplate('<{{selected_text}}> {{tone}}', { selected_text: selection, tone: '{{selected_text}}' })).toBe(
      `<${selection}> {{selected_text}}`,
    );
  });
});

describe('templateVariables', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  test('defaults apply only to absent values', () => {
    vi.useFakeTimers({ now: new Date('2024-02-29T12:00:00Z') });
    expect(templateVariables()).toEqual({
      selected_text: '',
      active_app: 'unknown',
      window_title: '',
      user_language: 'en-US',
      tone: 'neutral',
      current_date: '2024-02-29',
    });
    const empty = { selected_text: '', active_app: '', window_title: '', user_language: '', tone: '', current_date: '' };
    expect(templateVariables(empty)).toEqual(empty);
    expect(templateVariables({ active_app: null, tone: null, current_date: '1999-01-01' })).toMatchObject({
      active_app: 'unknown',
      tone: 'neutral',
      current_date: '1999-01-01',
    });
  });

  test("today's date is the UTC calendar day, whatever the local time zone", () => {
    const zone = process.env.TZ;
    process.env.TZ = 'America/New_York';
    try {
      vi.useFakeTimers({ now: new Date('2024-12-31T22:30:00-05:00') });
      expect(new Date().getDate()).toBe(31);
      expect(templateVariables().current_date).toBe('2025-01-01');
    } finally {
      process.env.TZ = zone;
    }
  });
});
