// Test double of the native host: a host object published on the page the way the host's channel
// script publishes it, so that the page's own client (native/host) talks to it. Every call is
// recorded and answered by `invoke`, a mock tests may script (a rejection answers with its message
// and its `code`, else "failed"); tests send the host's events with `sendNativeEvent`. Importing
// this module publishes it.
import { vi } from 'vitest';
import { windowLabel, type HostObject } from '../native/host';

type Relay<A extends unknown[]> = (...args: A) => void;

function signal<A extends unknown[]>() {
  const relays = new Set<Relay<A>>();
  return {
    relays,
    connect: (relay: Relay<A>) => void relays.add(relay),
    disconnect: (relay: Relay<A>) => void relays.delete(relay),
  };
}

const answered = signal<[number, string]>();
const events = signal<[string, string]>();
let label = '';

export const invoke = vi.fn(async (_name: string, _args: Record<string, unknown>): Promise<unknown> => null);

function answer(id: number, value: unknown): void {
  const json = JSON.stringify(value);
  for (const relay of [...answered.relays]) relay(id, json);
}

const fake: HostObject = {
  get label() {
    return label;
  },
  version: '0.1.1',
  call(id, name, argsJson) {
    const args = JSON.parse(argsJson) as Record<string, unknown>;
    Promise.resolve(invoke(name, args))
      .then(
        (result) => answer(id, { ok: result ?? null }),
        (error: { message?: string; code?: string }) =>
          answer(id, { error: String(error?.message ?? error), code: error?.code ?? 'failed' }),
      );
  },
  answered,
  event: events,
};

window.__parlexHost = Promise.resolve(fake);

/** The label of the window the page believes it is in. */
export function setWindowLabel(windowLabel: string): void {
  label = windowLabel;
}

/** Delivers a native event to every current listener of the page. */
export function sendNativeEvent(event: string, payload: unknown = null): void {
  for (const relay of [...events.relays]) relay(event, JSON.stringify(payload));
}

/** How many listeners of the page wait for `event` now. */
export function listenerCount(event: string): number {
  return [...events.relays].filter((relay) => (relay as { event?: string }).event === event).length;
}

/** Forgets the recorded calls; the listeners stay. */
export function clearCalls(): void {
  invoke.mockClear();
}

/** Forgets the calls and the event listeners, and answers every call with null again. */
export function resetFakeHost(): void {
  events.relays.clear();
  invoke.mockReset();
  invoke.mockImplementation(async () => null);
  label = '';
}

/** The names of the calls made so far, in order. */
export function commandNames(): string[] {
  return invoke.mock.calls.map(([name]) => name);
}

/** The arguments of every call of `name` so far, in order. */
export function callsOf(name: string): Record<string, unknown>[] {
  return invoke.mock.calls.filter(([called]) => called === name).map(([, args]) => args);
}

// The page's client learns of the host once; from then on its calls leave at once, as in the page.
await windowLabel();
