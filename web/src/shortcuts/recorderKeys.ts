// What the shortcut recorder makes of a key event: the modifiers held, the key's name, and whether
// the combination can be a global shortcut.
//
// The key is named by the character it types on the user's keyboard layout, as the host grabs it:
// the host takes the key that types that character on the current layout, so the key recorded, the
// key shown and the key that fires are one key. A key that carries a digit is named by the digit
// (the "1" key of a French keyboard records "1", not "&"), any other by its plain character. The
// layout's keys come from the host; `event.key` says which of them was pressed.
import type { LayoutKey } from '../native/globalShortcuts';
import { FN_ACCELERATOR } from './accelerator';

/** The parts of a keyboard event the recorder reads. */
export interface RecordedKey {
  key: string;
  code: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

export type Modifier = 'Super' | 'Ctrl' | 'Alt' | 'Shift';

/** The modifiers held, in the order an accelerator writes them. */
export function heldModifiers(event: RecordedKey): Modifier[] {
  const held: Modifier[] = [];
  if (event.metaKey) held.push('Super');
  if (event.ctrlKey) held.push('Ctrl');
  if (event.altKey) held.push('Alt');
  if (event.shiftKey) held.push('Shift');
  return held;
}

const MODIFIER_KEYS = new Set(['Control', 'Shift', 'Alt', 'Meta', 'OS', 'AltGraph', 'Super', 'Hyper']);
const NAMED_KEYS = new Set(['Home', 'End', 'PageUp', 'PageDown', 'Delete', 'Backspace', 'Enter']);
const FUNCTION_KEY = /^F\d{1,2}$/;

/** The upper case of one character, or the character itself where its upper case is longer ("ß"). */
function upperCharacter(character: string): string {
  const upper = character.toUpperCase();
  return [...upper].length === 1 ? upper : character;
}

/**
 * The layout key that typed the character: one that types it at the level the event's Shift state
 * gives first, then at the other level, then in the layout's second group.
 */
function layoutKeyTyping(character: string, shifted: boolean, layout: readonly LayoutKey[]): LayoutKey | undefined {
  const columns = shifted ? [1, 0, 3, 2] : [0, 1, 2, 3];
  for (const column of columns) {
    const found = layout.find((key) => key.symbols[column] === character);
    if (found) return found;
  }
  return undefined;
}

/** The key's name in an accelerator, or none for a key that cannot be one (a modifier, Tab, a dead key). */
export function mainKeyName(event: RecordedKey, layout: readonly LayoutKey[]): string | null {
  const { key } = event;
  if (key === 'Fn' || key === 'Function' || key === 'Globe') return FN_ACCELERATOR;
  if (MODIFIER_KEYS.has(key)) return null;
  if (key === ' ' || event.code === 'Space') return 'Space';
  if (key === 'Tab') return null;
  if (FUNCTION_KEY.test(key) || key.startsWith('Arrow') || NAMED_KEYS.has(key)) return key;
  if ([...key].length !== 1) return null;
  return layoutKeyTyping(key, event.shiftKey, layout)?.name ?? upperCharacter(key);
}

export type RecorderOutcome =
  | { kind: 'incomplete' }
  /** A key without modifier that is neither a function key nor Fn. */
  | { kind: 'needsModifier' }
  /** Shift and a key that types a character: it would take that character from every application. */
  | { kind: 'shiftAlone' }
  | { kind: 'accepted'; accelerator: string };

const typesCharacter = (name: string) => name === 'Space' || [...name].length === 1;

/** Whether the event completes a recording, and with which accelerator. */
export function recorderOutcome(event: RecordedKey, layout: readonly LayoutKey[]): RecorderOutcome {
  const name = mainKeyName(event, layout);
  if (name === null) return { kind: 'incomplete' };
  const modifiers = heldModifiers(event);
  if (modifiers.length === 0 && name !== FN_ACCELERATOR && !FUNCTION_KEY.test(name)) return { kind: 'needsModifier' };
  if (modifiers.length === 1 && modifiers[0] === 'Shift' && typesCharacter(name)) return { kind: 'shiftAlone' };
  return { kind: 'accepted', accelerator: [...modifiers, name].join('+') };
}
