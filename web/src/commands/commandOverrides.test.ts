import { t } from '../locales/i18n';
import { BUILTIN_COMMANDS, findBuiltinCommand } from './builtinCommands';
import { restoreCommands, saveCommands } from './commandOverrides';
import type { CommandRecord } from './types';

const builtin = (id: string, changes: Partial<CommandRecord> = {}): CommandRecord => ({ ...findBuiltinCommand(id)!, ...changes });
const custom = (id: string, changes: Partial<CommandRecord> = {}): CommandRecord => ({
  id,
  name: `Name ${id}`,
  description: '',
  prompt: 'Do {{selected_text}}',
  tone: 'natural',
  outputMode: 'copy',
  builtin: false,
  icon: 'sparkles',
  ...changes,
});

describe('saving commands', () => {
  test('unedited built-ins save nothing', () => {
    expect(saveCommands(BUILTIN_COMMANDS)).toEqual({ customCommands: [], builtinOverrides: {} });
  });

  test('overrides hold only the changed fields, in field order, without default-equivalent texts', () => {
    const commands = [
      builtin('builtin.polish', {
        icon: 'mail',
        tone: 'warm',
        prompt: t('builtinCommands.polish.prompt', undefined, 'fr'),
        name: 'Shine',
        description: t('builtinCommands.polish.description', undefined, 'es'),
      }),
      builtin('builtin.summarize', { name: t('builtinCommands.summarize.name', undefined, 'en') }),
      builtin('builtin.fix_grammar', { outputMode: 'preview', description: 'Mine' }),
    ];
    const { builtinOverrides } = saveCommands(commands);
    expect(builtinOverrides).toEqual({
      'builtin.polish': { name: 'Shine', tone: 'warm', icon: 'mail' },
      'builtin.fix_grammar': { description: 'Mine', outputMode: 'preview' },
    });
    expect(Object.keys(builtinOverrides['builtin.polish'])).toEqual(['name', 'tone', 'icon']);
  });

  test('custom commands are saved whole, in list order', () => {
    const a = custom('custom.2');
    const b = custom('custom.1', { name: t('builtinCommands.polish.name', undefined, 'en') });
    expect(saveCommands([a, ...BUILTIN_COMMANDS, b]).customCommands).toEqual([a, b]);
  });
});

describe('restoring commands', () => {
  test('a saved list comes back with built-ins first, in fixed order', () => {
    const commands = [custom('custom.9'), builtin('builtin.email', { prompt: 'Mail {{selected_text}}' }), ...BUILTIN_COMMANDS.filter((c) => c.id !== 'builtin.email'), custom('custom.3')];
    const saved = JSON.parse(JSON.stringify(saveCommands(commands)));
    const restored = restoreCommands(saved.customCommands, saved.builtinOverrides);
    expect(restored.map((c) => c.id)).toEqual([...BUILTIN_COMMANDS.map((c) => c.id), 'custom.9', 'custom.3']);
    expect(restored[2]).toEqual(builtin('builtin.email', { prompt: 'Mail {{selected_text}}' }));
    expect(restored[6]).toEqual(custom('custom.9'));
  });

  test('an override cannot change id, builtin or fields that are not overridable', () => {
    const [polish] = restoreCommands([], {
      'builtin.polish': { id: 'x', builtin: false, defaultHotkey: 'Ctrl+Q', extra: 1, tone: 'warm' },
    });
    expect(polish).toEqual(builtin('builtin.polish', { tone: 'warm' }));
  });

  test('custom entries claiming to be built-ins, and entries that are not records, are dropped', () => {
    const restored = restoreCommands(
      [custom('builtin.polish'), custom('custom.1', { builtin: true }), null, 'x', [custom('custom.2')], custom('custom.3')],
      {},
    );
    expect(restored.slice(6).map((c) => c.id)).toEqual(['custom.3']);
  });

  test.each([
    [undefined, undefined],
    ['x', 'x'],
    [{ a: 1 }, []],
    [null, null],
    [[], { 'builtin.polish': null, 'builtin.email': 'x' }],
  ])('stored values of the wrong shape count as empty (%j, %j)', (customs, overrides) => {
    expect(restoreCommands(customs, overrides)).toEqual(BUILTIN_COMMANDS);
  });
});
