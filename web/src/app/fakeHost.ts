// Test double of the native bridge: records commands and window operations, and lets a test send
// native events to whatever the page listens to.
import { vi } from 'vitest';

type Handler = (payload: unknown) => void;

const handlers = new Map<string, Set<Handler>>();

export const invoke = vi.fn(async (_command: string, _args?: Record<string, unknown>): Promise<unknown> => null);
export const windowOp = vi.fn(async (_op: string, _args?: Record<string, unknown>): Promise<unknown> => null);
export const emitTo = vi.fn(async (_target: string, _event: string, _payload?: unknown) => {});
export const windowLabel = vi.fn(async () => '');
export const hostVersion = vi.fn(async () => '0.1.1');

export const listen = vi.fn(async (event: string, handler: Handler) => {
  const set = handlers.get(event) ?? new Set<Handler>();
  set.add(handler);
  handlers.set(event, set);
  return () => {
    set.delete(handler);
  };
});

/** Delivers a native event to every current listener of it. */
export function sendNativeEvent(event: string, payload: unknown = null): void {
  for (const handler of [...(handlers.get(event) ?? [])]) handler(payload);
}

export function listenerCount(event: string): number {
  return handlers.get(event)?.size ?? 0;
}

/** Forgets the recorded calls; the listeners stay. */
export function clearCalls(): void {
  for (const fn of [invoke, windowOp, emitTo, windowLabel, hostVersion, listen]) fn.mockClear();
}

export function resetFakeHost(): void {
  handlers.clear();
  clearCalls();
}

/** The names of the native commands called so far, in order. */
export function commandNames(): string[] {
  return invoke.mock.calls.map(([command]) => command);
}
