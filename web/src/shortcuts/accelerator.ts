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

// Key names as a Linux desktop shows them; the host grabs CmdOrCtrl as Ctrl and Cmd or Meta as Super.
const DISPLAY_TOKENS: Readonly<Record<string, string>> = {
  cmdorctrl: 'Ctrl',
  commandorcontrol: 'Ctrl',
  ctrl: 'Ctrl',
  control: 'Ctrl',
  cmd: 'Super',
  command: 'Super',
  super: 'Super',
  meta: 'Super',
  alt: 'Alt',
  option: 'Alt',
  shift: 'Shift',
  arrowup: 'Up',
  arrowdown: 'Down',
  arrowleft: 'Left',
  arrowright: 'Right',
};

/** An accelerator's tokens, a "+" key written as a trailing "++" (or alone) included. */
function acceleratorParts(accelerator: string): string[] {
  if (accelerator === '') return [];
  const plusKey = accelerator === '+' || accelerator.endsWith('++');
  const tokens = (plusKey ? accelerator.slice(0, -1) : accelerator).split('+').filter((token) => token !== '');
  if (plusKey) tokens.push('+');
  return tokens;
}

const displayToken = (token: string) => {
  const lower = token.toLowerCase();
  return Object.prototype.hasOwnProperty.call(DISPLAY_TOKENS, lower) ? DISPLAY_TOKENS[lower] : token;
};

/** The keys of an accelerator as a Linux keyboard labels them: "CmdOrCtrl+Shift+G" gives Ctrl, Shift, G. */
export function acceleratorKeys(accelerator: string): string[] {
  return acceleratorParts(accelerator).map(displayToken);
}

/** On-screen form of an accelerator: "CmdOrCtrl+Shift+Space" shows as "Ctrl+Shift+Space". */
export function formatAccelerator(accelerator: string): string {
  return acceleratorKeys(accelerator).join('+');
}

const MODIFIER_ORDER = ['Super', 'Ctrl', 'Alt', 'Shift'];
const KEY_ALIASES: Readonly<Record<string, string>> = { return: 'enter', esc: 'escape', plus: '+' };

/**
 * One spelling per key combination, for telling whether two accelerators are the same keys:
 * modifiers by what they grab and in one order, the key regardless of case ("CmdOrCtrl+Shift+k" and
 * "shift+ctrl+K" are the same combination). Fn spellings are one key.
 */
export function acceleratorIdentity(accelerator: string): string {
  const normalized = normalizeFnAccelerator(accelerator);
  if (normalized === FN_ACCELERATOR) return 'fn';
  const tokens = acceleratorParts(normalized).map(displayToken);
  if (tokens.length === 0) return '';
  const key = tokens[tokens.length - 1].toLowerCase();
  const modifiers = [...new Set(tokens.slice(0, -1))].sort((a, b) => MODIFIER_ORDER.indexOf(a) - MODIFIER_ORDER.indexOf(b));
  return [...modifiers.map((modifier) => modifier.toLowerCase()), KEY_ALIASES[key] ?? key].join('+');
}

export function sameAccelerator(a: string, b: string): boolean {
  return a !== '' && b !== '' && acceleratorIdentity(a) === acceleratorIdentity(b);
}
