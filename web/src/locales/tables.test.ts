import { en } from './en';
import { es } from './es';
import { fr } from './fr';
import type { TextTree } from './lookup';

function flatten(tree: TextTree, prefix = ''): Map<string, string> {
  const out = new Map<string, string>();
  for (const [name, node] of Object.entries(tree)) {
    const key = prefix + name;
    if (typeof node === 'string') out.set(key, node);
    else for (const [k, v] of flatten(node, key + '.')) out.set(k, v);
  }
  return out;
}

function placeholders(text: string): string[] {
  return [...text.matchAll(/\{\{\s*([^{}]*?)\s*\}\}/g)].map((m) => m[1]).sort();
}

const english = flatten(en);
const translated = { fr: flatten(fr), es: flatten(es) };

describe('localisation tables', () => {
  test.each(Object.entries(translated))('%s holds exactly the English keys', (_lang, table) => {
    expect([...table.keys()].sort()).toEqual([...english.keys()].sort());
  });

  test.each([['en', english], ...Object.entries(translated)] as const)(
    '%s has a non-empty text for every key',
    (_lang, table) => {
      const empty = [...table].filter(([, text]) => text.trim() === '').map(([key]) => key);
      expect(empty).toEqual([]);
    },
  );

  test.each(Object.entries(translated))('%s keeps the placeholders of every English text', (_lang, table) => {
    const mismatched = [...english]
      .filter(([key, text]) => placeholders(text).join() !== placeholders(table.get(key) ?? '').join())
      .map(([key]) => key);
    expect(mismatched).toEqual([]);
  });

  test.each(Object.entries(translated))('%s keeps the product name wherever English names it', (_lang, table) => {
    const lost = [...english]
      .filter(([key, text]) => text.includes('Parlex') && !table.get(key)?.includes('Parlex'))
      .map(([key]) => key);
    expect(lost).toEqual([]);
  });

  test('every built-in prompt, in every language, ends with the selection after a blank line', () => {
    const prompts = [english, ...Object.values(translated)].flatMap((table) =>
      [...table].filter(([key]) => /^builtinCommands\.\w+\.prompt$/.test(key)),
    );
    expect(prompts).toHaveLength(18);
    for (const [, text] of prompts) expect(text.endsWith('.\n\n{{selected_text}}')).toBe(true);
  });

  test.each([
    ['app.showDuvOdada', 'Show Parlex', 'Afficher Parlex', 'Mostrar Parlex'],
    ['app.quitDuvOdada', 'Quit Parlex', 'Quitter Parlex', 'Salir de Parlex'],
    ['app.hideToMenuBar', 'Hide to tray', 'Masquer dans la zone de notification', 'Ocultar en la bandeja del sistema'],
    ['language.options.es', 'Spanish', 'Espagnol', 'Español'],
    ['language.selectAria', 'Interface language', "Langue de l'interface", 'Idioma de la interfaz'],
    ['nav.about', 'About', 'À propos', 'Acerca de'],
    ['nav.privacy', 'Privacy', 'Confidentialité', 'Privacidad'],
    [
      'updater.available',
      'Version {{version}} is available and downloading.',
      'La version {{version}} est disponible et en cours de téléchargement.',
      'La versión {{version}} está disponible y descargándose.',
    ],
    ['dictionary.removeWord', 'Remove {{word}}', 'Retirer {{word}}', 'Quitar {{word}}'],
  ])('%s reads as written in all three languages', (key, enText, frText, esText) => {
    expect([english.get(key), translated.fr.get(key), translated.es.get(key)]).toEqual([enText, frText, esText]);
  });

  test.each([['en', english], ...Object.entries(translated)] as const)(
    "%s names this desktop's places and keys, never another system's",
    (_lang, table) => {
      const foreign = /menu bar|barre de menus|barra de menús|System Settings|Réglages Système|dans les Réglages|Ajustes del Sistema|en Ajustes\.|\bMac\b|[⌘⌥⌃⇧]/;
      const named = [...table].filter(([, text]) => foreign.test(text)).map(([key]) => key);
      expect(named).toEqual([]);
    },
  );

  test.each([
    ['providers.emailSignaturePlaceholder', 'Best,\nAlex'],
    ['errors.audioInitFailed', 'Could not initialize audio capture: {{message}}'],
    ['languages.prompts.auto', 'the same language as the input'],
    [
      'builtinCommands.fixGrammar.prompt',
      'Fix spelling, grammar, and punctuation in the following text. Do not change meaning, voice, or {{tone}}. ' +
        'Preserve existing paragraph breaks, line breaks, bullets, numbering, and list-like structure. ' +
        'Do not collapse multiple paragraphs into one. Return only the corrected text.\n\n{{selected_text}}',
    ],
  ])('English %s is exact', (key, text) => {
    expect(english.get(key)).toBe(text);
  });
});
