// System-wide shortcuts held by the native host, with press and release events.
import { listen } from './bridge';

export type ShortcutState = 'Pressed' | 'Released';
type ShortcutEvent = { accelerator: string; state: ShortcutState };

interface ShortcutHost {
  shortcutOp(op: string, argsJson: string, cb: (answerJson: string) => void): void;
}

async function shortcutOp<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  const published = window.__parlexHost;
  if (!published) throw new Error('native host unavailable');
  const host = (await published) as unknown as ShortcutHost;
  return new Promise<T>((resolve, reject) => {
    host.shortcutOp(op, JSON.stringify(args), (answerJson) => {
      const answer = JSON.parse(answerJson) as { ok: T } | { error: string };
      if ('error' in answer) reject(new Error(answer.error));
      else resolve(answer.ok);
    });
  });
}

const handlers = new Map<string, (state: ShortcutState) => void>();
let relay: Promise<() => void> | null = null;

function ensureRelay() {
  relay ??= listen<ShortcutEvent>('global-shortcut', ({ accelerator, state }) => handlers.get(accelerator)?.(state));
  return relay;
}

/** Takes the accelerator system-wide; rejects with a readable text when it cannot be had. */
export async function register(accelerator: string, handler: (state: ShortcutState) => void): Promise<void> {
  await ensureRelay();
  await shortcutOp('register', { accelerator });
  handlers.set(accelerator, handler);
}

export async function unregisterAll(): Promise<void> {
  handlers.clear();
  await shortcutOp('unregisterAll');
}

export function isRegistered(accelerator: string): Promise<boolean> {
  return shortcutOp<boolean>('isRegistered', { accelerator });
}
