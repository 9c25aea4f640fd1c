// Native event listeners owned by one page root, removed together when the root goes away.
import { listen } from '../native/host';
import type { HostEvents } from '../native/hostApi';

export interface ListenerGroup {
  /** Starts listening; a registration that completes after `close` is removed at once. */
  add<E extends keyof HostEvents>(event: E, handler: (payload: HostEvents[E]) => void): void;
  close(): void;
}

export function createListenerGroup(): ListenerGroup {
  let closed = false;
  const stops: (() => void)[] = [];
  return {
    add(event, handler) {
      listen(event, handler).then(
        (stop) => {
          if (closed) stop();
          else stops.push(stop);
        },
        (error) => console.warn(`Listening to ${event} failed:`, error),
      );
    },
    close() {
      closed = true;
      for (const stop of stops.splice(0)) stop();
    },
  };
}
