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

/** On-screen form of an accelerator: "CmdOrCtrl+Shift+Space" shows as "Ctrl+Shift+Space". */
export function formatAccelerator(accelerator: string): string {
  if (accelerator === '') return '';
  // A "+" key is written as a trailing "++" (or alone).
  const plusKey = accelerator === '+' || accelerator.endsWith('++');
  const tokens = (plusKey ? accelerator.slice(0, -1) : accelerator).split('+').filter((token) => token !== '');
  if (plusKey) tokens.push('+');
  return tokens
    .map((token) => {
      const lower = token.toLowerCase();
      return Object.prototype.hasOwnProperty.call(DISPLAY_TOKENS, lower) ? DISPLAY_TOKENS[lower] : token;
    })
    .join('+');
}
