// The page's link to the native host: named commands with JSON arguments, and events between the
// host and the windows. The host object is published on the page by the host's channel script.

interface Signal<A extends unknown[]> {
  connect(cb: (...args: A) => void): void;
  disconnect(cb: (...args: A) => void): void;
}

export interface HostObject {
  label: string;
  version: string;
  invoke(name: string, argsJson: string, cb: (answerJson: string) => void): void;
  windowOp(op: string, argsJson: string, cb: (answerJson: string) => void): void;
  emitTo(target: string, event: string, payloadJson: string): void;
  event: Signal<[string, string]>;
}

declare global {
  interface Window {
    __parlexHost?: Promise<HostObject>;
  }
}

type Answer = { ok: unknown } | { error: string };

function host(): Promise<HostObject> {
  const published = window.__parlexHost;
  if (!published) return Promise.reject(new Error('native host unavailable'));
  return published;
}

function settle<T>(answerJson: string): T {
  const answer = JSON.parse(answerJson) as Answer;
  if ('error' in answer) throw new Error(answer.error);
  return answer.ok as T;
}

/** Calls a native command; resolves with its JSON result, rejects with its error text. */
export async function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const h = await host();
  return new Promise<T>((resolve, reject) => {
    h.invoke(command, JSON.stringify(args), (answerJson) => {
      try {
        resolve(settle<T>(answerJson));
      } catch (error) {
        reject(error);
      }
    });
  });
}

/** Runs one window operation on the page's own window. */
export async function windowOp<T = unknown>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  const h = await host();
  return new Promise<T>((resolve, reject) => {
    h.windowOp(op, JSON.stringify(args), (answerJson) => {
      try {
        resolve(settle<T>(answerJson));
      } catch (error) {
        reject(error);
      }
    });
  });
}

/** Listens to an event sent to this window; resolves with the function that stops listening. */
export async function listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<() => void> {
  const h = await host();
  const relay = (name: string, payloadJson: string) => {
    if (name !== event) return;
    handler((payloadJson === '' ? null : JSON.parse(payloadJson)) as T);
  };
  h.event.connect(relay);
  return () => h.event.disconnect(relay);
}

/** Sends an event to the window with the given label ("main" or "bar"). */
export async function emitTo(target: string, event: string, payload: unknown = null): Promise<void> {
  const h = await host();
  h.emitTo(target, event, JSON.stringify(payload));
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
