// Fixed text rules applied to transcripts and to polished or rewritten text.
// `\b` in these patterns is the ASCII word boundary (no `u` flag): accented letters are not
// word characters. `\s` is any Unicode white space.

const PARAGRAPH_COMMAND =
  /\b(?:new paragraph|next paragraph|paragraph break|new line|line break|nouveau paragraphe|nouvelle ligne|saut de ligne|nuevo párrafo|nuevo parrafo|nueva línea|nueva linea|salto de línea|salto de linea)\b[,.!?;:]*/gi;
const FILLER_WORD = /\b(?:u+h+|u+m+|h+m+|mm+|e+r+|a+h+|e+h+|uhm+)\b/gi;
const CONJUNCTION_AFTER_PERIOD = /(^|[\s(["'“‘])([A-Za-zÀ-ÖØ-öø-ÿ]{3,})\.\s+(et|and|y)\b/g;
const ABBREVIATIONS = new Set(['corp', 'etc', 'inc', 'ltd', 'mme', 'prof']);
const SENTENCE_PIECE = /[^.!?]+[.!?]+(?:["'”’)\]]+)?|[^.!?]+$/g;

function unifyLineBreaks(text: string): string {
  return text.replace(/\r\n?/g, '\n');
}

/** Removes blanks around line breaks and caps runs of line breaks at one empty line. */
function tidyLineBreaks(text: string): string {
  return text.replace(/[ \t]*\n[ \t]*/g, '\n').replace(/\n{3,}/g, '\n\n');
}

/** The comparison form of a sentence: lower case, no accents, punctuation or extra spacing. */
export function sentenceKey(sentence: string): string {
  return sentence
    .toLocaleLowerCase()
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^\p{L}\p{N}\s]/gu, '')
    .replace(/\s+/g, ' ')
    .trim();
}

function dedupeParagraph(paragraph: string): string {
  const pieces = paragraph.match(SENTENCE_PIECE);
  if (!pieces) return paragraph;
  const kept: string[] = [];
  let previousKey = '';
  for (const piece of pieces) {
    const sentence = piece.trim();
    if (!sentence) continue;
    const key = sentenceKey(sentence);
    if (key && key === previousKey) continue;
    kept.push(sentence);
    previousKey = key;
  }
  return kept.join(' ');
}

/** Drops a sentence that repeats the one right before it, within each paragraph. */
export function dedupeSentences(text: string): string {
  return unifyLineBreaks(text).split(/\n{2,}/).map(dedupeParagraph).join('\n\n');
}

function commaBeforeConjunction(text: string): string {
  return text.replace(CONJUNCTION_AFTER_PERIOD, (match, lead: string, word: string, conjunction: string) =>
    ABBREVIATIONS.has(word.toLowerCase()) ? match : `${lead}${word}, ${conjunction}`,
  );
}

/** The rules every transcript goes through; letters keep their case. */
export function cleanTranscript(text: string): string {
  let out = text
    .replace(PARAGRAPH_COMMAND, '\n\n')
    .replace(FILLER_WORD, ' ')
    .replace(/[ \t]+([,.!?;:])/g, '$1')
    .replace(/([,.!?;:])(?=[^\s\n])/g, '$1 ')
    .replace(/[ \t]{2,}/g, ' ');
  out = tidyLineBreaks(out)
    .replace(/^[\s,.;:]+/, '')
    .trim();
  return dedupeSentences(commaBeforeConjunction(out));
}

function tidyLine(line: string): string {
  return line
    .replace(/[ \t]*;[ \t]*/g, ', ')
    .replace(/[ \t]+([,.!?;:])/g, '$1')
    .replace(/([,.!?;:])(?=[^\s"'”’)\]}])/g, '$1 ')
    .replace(/[ \t]{2,}/g, ' ')
    .trimEnd();
}

/** The final tidy of polished text: semicolons become commas, spacing and repeats are fixed. */
export function tidyText(text: string): string {
  const lines = unifyLineBreaks(text).split('\n').map(tidyLine);
  return dedupeSentences(tidyLineBreaks(lines.join('\n')).trim());
}
