// System-wide shortcuts held by the native host, with press and release events.
import { listen } from './bridge';

export type ShortcutState = 'Pressed' | 'Released';
type ShortcutEvent = { accelerator: string; state: ShortcutState };

/** Why the host refused a shortcut. */
export type RegistrationRefusal = 'unavailable' | 'unparsable' | 'noKey' | 'taken' | 'failed';

/** A refused registration: `reason` says which kind, the message says it in words. */
export class ShortcutRegistrationError extends Error {
  constructor(
    message: string,
    readonly reason: RegistrationRefusal,
  ) {
    super(message);
  }
}

/** A key of the current keyboard layout that types characters: its name in an accelerator and the characters of its plain and shifted levels in two groups. */
export interface LayoutKey {
  name: string;
  symbols: string[];
}

interface ShortcutHost {
  shortcutOp(op: string, argsJson: string, cb: (answerJson: string) => void): void;
}

async function shortcutOp<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  const published = window.__parlexHost;
  if (!published) throw new Error('native host unavailable');
  const host = (await published) as unknown as ShortcutHost;
  return new Promise<T>((resolve, reject) => {
    host.shortcutOp(op, JSON.stringify(args), (answerJson) => {
      const answer = JSON.parse(answerJson) as { ok: T } | { error: string; reason?: RegistrationRefusal };
      if (!('error' in answer)) resolve(answer.ok);
      else if (answer.reason) reject(new ShortcutRegistrationError(answer.error, answer.reason));
      else reject(new Error(answer.error));
    });
  });
}

const handlers = new Map<string, (state: ShortcutState) => void>();
let relay: Promise<() => void> | null = null;

function ensureRelay() {
  relay ??= listen<ShortcutEvent>('global-shortcut', ({ accelerator, state }) => handlers.get(accelerator)?.(state));
  return relay;
}

/** Takes the accelerator system-wide; rejects with a `ShortcutRegistrationError` when it cannot be had. */
export async function register(accelerator: string, handler: (state: ShortcutState) => void): Promise<void> {
  await ensureRelay();
  await shortcutOp('register', { accelerator });
  handlers.set(accelerator, handler);
}

/** Lets go of one accelerator taken with `register`; nothing happens when it is not held. */
export async function unregister(accelerator: string): Promise<void> {
  handlers.delete(accelerator);
  await shortcutOp('unregister', { accelerator });
}

export async function unregisterAll(): Promise<void> {
  handlers.clear();
  await shortcutOp('unregisterAll');
}

export function isRegistered(accelerator: string): Promise<boolean> {
  return shortcutOp<boolean>('isRegistered', { accelerator });
}

/** The keys of the keyboard layout in use, as the recorder names them. */
export function layoutKeys(): Promise<LayoutKey[]> {
  return shortcutOp<LayoutKey[]>('layoutKeys');
}

/** Calls the listener whenever the keyboard layout changes; resolves with the function that stops it. */
export function onKeyboardLayoutChange(listener: () => void): Promise<() => void> {
  return listen('keyboard-layout-changed', listener);
}
