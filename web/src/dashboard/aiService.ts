// What the AI service panel shows, from the backend's status answer or its failure, and the
// sentence for a connection check's result.
import type { AiStatus, ConnectionCheck } from '../dictation/aiBackend';
import { BackendError } from '../dictation/backendFetch';

export type AiServiceState =
  | { kind: 'reading' }
  | { kind: 'connected'; status: AiStatus }
  | { kind: 'unconfigured'; status: AiStatus }
  /** No backend answered. */
  | { kind: 'notRunning' }
  /** A backend answered, but not with a status: another backend, or one of an older version. */
  | { kind: 'unreadable' };

export function stateFromStatus(status: AiStatus): AiServiceState {
  return status.configured ? { kind: 'connected', status } : { kind: 'unconfigured', status };
}

export function stateFromFailure(failure: unknown): AiServiceState {
  return failure instanceof BackendError && failure.setupProblem === 'unreachable' ? { kind: 'notRunning' } : { kind: 'unreadable' };
}

const CHECK_KEYS: Record<string, string> = {
  unauthorized: 'providers.checkUnauthorized',
  notFound: 'providers.checkNotFound',
  rateLimited: 'providers.checkRateLimited',
  serviceFailed: 'providers.checkServiceFailed',
  unreachable: 'providers.checkUnreachable',
  timedOut: 'providers.checkTimedOut',
  unreadable: 'providers.checkUnreadable',
};

/** The localisation key and values of a connection check's result. */
export function checkMessage(check: ConnectionCheck): { key: string; vars?: Record<string, string> } {
  if (check.ok) return { key: 'providers.checkOk' };
  const key = (check.problem !== null && CHECK_KEYS[check.problem]) || 'providers.checkFailed';
  return { key, vars: { status: String(check.httpStatus ?? '') } };
}
