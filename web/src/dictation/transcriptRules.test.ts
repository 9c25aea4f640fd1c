import { cleanTranscript, sentenceKey, tidyText } from './transcriptRules';

describe('cleanTranscript', () => {
  test.each([
    ['filler and leading comma go, lower case stays', 'Um, so we start at nine', 'so we start at nine'],
    ['spoken paragraph command', 'First point. New paragraph. Second point.', 'First point.\n\nSecond point.'],
    ['spoken line break gives a paragraph', 'Call me new line tomorrow', 'Call me\n\ntomorrow'],
    ['Spanish and French commands, accents and case', 'Hola NUEVO PÁRRAFO, adiós saut de ligne fin', 'Hola\n\nadiós\n\nfin'],
    ['commas around a filler remain', 'so, um, we', 'so, , we'],
    ['every filler form, any case', 'uhh UMM Hmm mmm Err ahh EH uhm ok', 'ok'],
    ['fillers only inside words stay', 'hummus and ermine', 'hummus and ermine'],
    ['an accented letter is no word character', 'caféuh ok', 'café ok'],
    ['blank after every mark followed by a non-blank', 'It costs 3.50 and 10:30', 'It costs 3. 50 and 10: 30'],
    ['blanks before marks go, runs collapse', 'Well ,  that  is\t\tit !', 'Well, that is it!'],
    ['blanks around line breaks and long runs of breaks', 'a  \n \n\n\n  b', 'a\n\nb'],
    ['period before lowercase and', 'I went home. and then', 'I went home, and then'],
    ['period after the first word of the text', 'Okay. and then', 'Okay, and then'],
    ['capitalised conjunction is kept', 'I went home. And then', 'I went home. And then'],
    ['abbreviation before and', 'Smith Ltd. and partners', 'Smith Ltd. and partners'],
    ['two-letter word never matches', 'Ask Dr. and Mr. and', 'Ask Dr. and Mr. and'],
    ['French et and Spanish y, accented word', 'Il est allé. et puis. Él comió. y bebió', 'Il est allé, et puis. Él comió, y bebió'],
    ['word inside quotes or brackets', 'He said "done. and" (fine. y)', 'He said "done, and" (fine, y)'],
    ['conjunction must end at an ASCII word boundary', 'went home. andrew came', 'went home. andrew came'],
    ['adjacent repeat dropped', 'I said no. I said no. Really.', 'I said no. Really.'],
    ['repeat ignoring case and punctuation', 'Yes! yes.', 'Yes!'],
    ['non-adjacent repeat kept', 'A. B. A.', 'A. B. A.'],
    ['repeat across paragraphs kept', 'Same thing. New paragraph. Same thing.', 'Same thing.\n\nSame thing.'],
  ])('%s', (_name, input, expected) => {
    expect(cleanTranscript(input)).toBe(expected);
  });

  test.each([
    ['fillers only', 'Um, uh... hmm.'],
    ['punctuation only', ' ,.;: ...'],
    ['empty', ''],
    ['white space only', ' \n\t '],
  ])('%s cleans to nothing', (_name, input) => {
    expect(cleanTranscript(input)).toBe('');
  });
});

describe('tidyText', () => {
  test.each([
    ['sentences on consecutive lines join', 'Item one.\nItem two.', 'Item one. Item two.'],
    ['a line break inside a sentence survives', 'Dear team,\nthanks', 'Dear team,\nthanks'],
    ['semicolons become a comma and a blank', 'First ; second;third', 'First, second, third'],
    ['no blank before closers', 'She said "yes." (see above.) Done.Next', 'She said "yes." (see above.) Done. Next'],
    ['carriage returns and long break runs', 'One.\r\n\r\n\r\nTwo.\rThree.  ', 'One.\n\nTwo. Three.'],
    ['blanks before marks and runs of blanks', 'Hi  there , you !', 'Hi there, you!'],
    ['adjacent repeat dropped after tidy', 'Thanks. Thanks! See you.', 'Thanks. See you.'],
  ])('%s', (_name, input, expected) => {
    expect(tidyText(input)).toBe(expected);
  });
});

describe('sentenceKey', () => {
  test.each([
    ['Hello, World!', 'hello world'],
    ['Café.', 'cafe'],
    ['  Ça   va ?', 'ca va'],
    ['...!', ''],
  ])('%s gives %s', (sentence, key) => {
    expect(sentenceKey(sentence)).toBe(key);
  });
});
