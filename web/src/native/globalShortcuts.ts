// System-wide shortcuts held by the native host, with press and release events.
import { call, HostError, listen } from './host';
import type { LayoutKey, ShortcutState } from './hostApi';

export type { LayoutKey, ShortcutState } from './hostApi';

/** Why the host refused a shortcut. */
export type RegistrationRefusal = 'unavailable' | 'unparsable' | 'noKey' | 'taken' | 'failed';

const REFUSALS: readonly string[] = ['unavailable', 'unparsable', 'noKey', 'taken', 'failed'];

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
      throw new ShortcutRegistrationError(error.message, error.code as RegistrationRefusal);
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

/** Calls the listener whenever the keyboard layout changes; resolves with the function that stops it. */
export function onKeyboardLayoutChange(listener: () => void): Promise<() => void> {
  return listen('keyboard-layout-changed', listener);
}
