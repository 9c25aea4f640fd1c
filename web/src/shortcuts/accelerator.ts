/** The Fn (Globe) key alone; never handed to the shortcut service. */
export const FN_ACCELERATOR = 'Fn';

const FN_SPELLINGS = new Set(['fn', 'function', 'globe']);

/** "fn", "function" and "globe" in any case, blanks around allowed, become "Fn"; anything else is kept as is. */
export function normalizeFnAccelerator(accelerator: string): string {
  return FN_SPELLINGS.has(accelerator.trim().toLowerCase()) ? FN_ACCELERATOR : accelerator;
}

export function isFnAccelerator(accelerator: string): boolean {
  return normalizeFnAccelerator(accelerator) === FN_ACCELERATOR;
}

const DISPLAY_TOKENS: Readonly<Record<string, string>> = {
  CmdOrCtrl: '⌘',
  Cmd: '⌘',
  Super: '⌘',
  Meta: '⌘',
  Ctrl: '⌃',
  Control: '⌃',
  Alt: '⌥',
  Option: '⌥',
  Shift: '⇧',
  ArrowUp: '↑',
  ArrowDown: '↓',
  ArrowLeft: '←',
  ArrowRight: '→',
};

/** On-screen form of an accelerator: "CmdOrCtrl+Shift+Space" shows as "⌘⇧Space". */
export function formatAccelerator(accelerator: string): string {
  if (accelerator === '') return '';
  return accelerator
    .split('+')
    .map((token) => (Object.prototype.hasOwnProperty.call(DISPLAY_TOKENS, token) ? DISPLAY_TOKENS[token] : token))
    .join('');
}
