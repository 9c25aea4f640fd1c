// System-wide shortcuts held by the native host, with press and release events.
import { call, HostError, listen } from './host';
import type { LayoutKey, ShortcutOutcome, ShortcutState } from './hostApi';

export type { LayoutKey, ShortcutOutcome, ShortcutState } from './hostApi';

/** Why the host, or the desktop afterwards, refused a shortcut. */
export type RegistrationRefusal = 'unavailable' | 'unparsable' | 'noKey' | 'taken' | 'refused' | 'failed';

const REFUSALS: readonly string[] = ['unavailable', 'unparsable', 'noKey', 'taken', 'refused', 'failed'];

/** The refusal a host's code names; "failed" for a code that names none. */
export function refusalOf(code: string): RegistrationRefusal {
  return REFUSALS.includes(code) ? (code as RegistrationRefusal) : 'failed';
}

/** A refused registration: `reason` says which kind, the message says it in words. */
export class ShortcutRegistrationError extends Error {
  constructor(
    message: string,
    readonly reason: RegistrationRefusal,
  ) {
    super(message);
  }
}

const handlers = new Map<string, (state: ShortcutState) => void>();
let relay: Promise<() => void> | null = null;

function ensureRelay() {
  relay ??= listen('global-shortcut', ({ accelerator, state }) => handlers.get(accelerator)?.(state));
  return relay;
}

/**
 * Takes the accelerator system-wide; rejects with a `ShortcutRegistrationError` when it cannot be had.
 * `name` says what it does, for desktops that list the applications' shortcuts.
 */
export async function register(accelerator: string, handler: (state: ShortcutState) => void, name?: string): Promise<void> {
  await ensureRelay();
  try {
    await call('register_shortcut', { accelerator, name });
  } catch (error) {
    if (error instanceof HostError && REFUSALS.includes(error.code)) {
      throw new ShortcutRegistrationError(error.message, refusalOf(error.code));
    }
    throw error;
  }
  handlers.set(accelerator, handler);
}

/** Lets go of one accelerator taken with `register`; nothing happens when it is not held. */
export async function unregister(accelerator: string): Promise<void> {
  handlers.delete(accelerator);
  await call('unregister_shortcut', { accelerator });
}

export async function unregisterAll(): Promise<void> {
  handlers.clear();
  await call('unregister_all_shortcuts');
}

export function isRegistered(accelerator: string): Promise<boolean> {
  return call('is_shortcut_registered', { accelerator });
}

/** The keys of the keyboard layout in use, as the recorder names them. */
export function layoutKeys(): Promise<LayoutKey[]> {
  return call('keyboard_layout_keys');
}

/**
 * What the desktop made of the registered accelerators, where it answers after they were registered
 * (the desktop portal, KDE's global shortcuts): refused, or bound on which keys.
 */
export function readShortcutOutcomes(): Promise<ShortcutOutcome[]> {
  return call('get_shortcut_outcomes');
}

/** Calls the listener whenever the desktop has answered anew; resolves with the function that stops it. */
export function onShortcutOutcomes(listener: () => void): Promise<() => void> {
  return listen('shortcut-outcomes', listener);
}

/** Calls the listener whenever the keyboard layout changes; resolves with the function that stops it. */
export function onKeyboardLayoutChange(listener: () => void): Promise<() => void> {
  return listen('keyboard-layout-changed', listener);
}
