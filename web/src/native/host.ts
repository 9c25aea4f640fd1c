// The page's one client of the native host: calls by name with their arguments, answered later;
// events from the host and between the windows. Every name and type comes from the host API's
// table (./hostApi, generated from it). The host object is published on the page by the host's
// channel script; tests publish a fake one (app/fakeHost).
import type { ErrorCode, HostCalls, HostEvents, PageEvent, WindowLabel } from './hostApi';

interface Signal<A extends unknown[]> {
  connect(cb: (...args: A) => void): void;
  disconnect(cb: (...args: A) => void): void;
}

/** What the host publishes on each page. */
export interface HostObject {
  label: string;
  version: string;
  call(id: number, name: string, argsJson: string): void;
  answered: Signal<[number, string]>;
  event: Signal<[string, string]>;
}

declare global {
  interface Window {
    __parlexHost?: Promise<HostObject>;
    /** The client, for the end-to-end tests that drive the pages. */
    __parlexClient?: { call: typeof call };
  }
}

/** A call the host refused or could not carry out: `code` says which kind, the message says it in words. */
export class HostError extends Error {
  constructor(
    message: string,
    readonly code: ErrorCode,
  ) {
    super(message);
  }
}

export type CallName = keyof HostCalls;
export type CallArgs<N extends CallName> = HostCalls[N]['args'];
export type CallResult<N extends CallName> = HostCalls[N]['result'];
type ArgsParameter<N extends CallName> =
  CallArgs<N> extends Record<string, never> ? [args?: CallArgs<N>] : [args: CallArgs<N>];

type Answer = { ok: unknown } | { error: string; code: ErrorCode };
type Waiting = Map<number, (answer: Answer) => void>;

const waitingByHost = new WeakMap<HostObject, Waiting>();
const settled = new WeakMap<Promise<HostObject>, HostObject>();
let nextId = 1;

async function host(): Promise<HostObject> {
  const published = window.__parlexHost;
  if (!published) throw new Error('native host unavailable');
  const h = await published;
  settled.set(published, h);
  return h;
}

/** The host object once the page has it: a call then leaves at once, in the order it was made. */
function hostNow(): HostObject | undefined {
  const published = window.__parlexHost;
  return published && settled.get(published);
}

function waitingOn(h: HostObject): Waiting {
  let waiting = waitingByHost.get(h);
  if (!waiting) {
    const created: Waiting = new Map();
    h.answered.connect((id, answerJson) => {
      const settle = created.get(id);
      created.delete(id);
      settle?.(JSON.parse(answerJson) as Answer);
    });
    waitingByHost.set(h, created);
    waiting = created;
  }
  return waiting;
}

function send<N extends CallName>(h: HostObject, name: N, args: CallArgs<N> | undefined): Promise<CallResult<N>> {
  const waiting = waitingOn(h);
  const id = nextId++;
  return new Promise<CallResult<N>>((resolve, reject) => {
    waiting.set(id, (answer) => {
      if ('error' in answer) reject(new HostError(answer.error, answer.code));
      else resolve(answer.ok as CallResult<N>);
    });
    h.call(id, name, JSON.stringify(args ?? {}));
  });
}

/** Calls the host; resolves with the call's result, rejects with a `HostError`. */
export function call<N extends CallName>(name: N, ...[args]: ArgsParameter<N>): Promise<CallResult<N>> {
  const h = hostNow();
  return h ? send(h, name, args) : host().then((found) => send(found, name, args));
}

/** Listens to an event sent to this window; resolves with the function that stops listening. */
export async function listen<E extends keyof HostEvents>(
  event: E,
  handler: (payload: HostEvents[E]) => void,
): Promise<() => void> {
  const h = await host();
  // The relay names its event, so that a test double can tell the listeners apart.
  const relay = Object.assign(
    (name: string, payloadJson: string) => {
      if (name !== event) return;
      handler((payloadJson === '' ? null : JSON.parse(payloadJson)) as HostEvents[E]);
    },
    { event },
  );
  h.event.connect(relay);
  return () => h.event.disconnect(relay);
}

/** Sends an event to the window with the given label. */
export async function emitTo(target: WindowLabel, event: PageEvent, payload: unknown = null): Promise<void> {
  await call('emit_to', { target, event, payload });
}

/** The label of the window hosting this page, or "" outside the host. */
export async function windowLabel(): Promise<string> {
  try {
    return (await host()).label;
  } catch {
    return '';
  }
}

/** The program's version, as the host reports it. */
export async function hostVersion(): Promise<string> {
  return (await host()).version;
}

/** Lets the end-to-end tests call the host the way the page does. */
export function exposeClientForTests(): void {
  window.__parlexClient = { call };
}
