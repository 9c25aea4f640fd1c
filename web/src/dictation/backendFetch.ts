// The fetch the backend client uses. Every answer the client could only turn into a parser's or a
// runtime's own text (no connection, a dropped answer, an HTML error page, a body that is not an
// action answer) becomes one of Parlex's own messages; the detail goes to the log. What reaches the
// client is then either a value it can read or an error the backend reported itself.
import { jsonToConvex } from 'convex/values';
import { t } from '../locales/i18n';

/**
 * Why a call failed, where the Providers page helps: no backend answered, or the backend has no AI
 * service set up.
 */
export type BackendSetupProblem = 'unreachable' | 'notConfigured';

/** A backend call that failed, with the message the user is shown. */
export class BackendError extends Error {
  constructor(
    message: string,
    readonly setupProblem: BackendSetupProblem | null = null,
  ) {
    super(message);
    this.name = 'BackendError';
  }
}

/** The status of an answer in which the backend function itself failed. */
const FUNCTION_FAILED = 560;
const LOGGED_BODY_CHARS = 500;

function readableAnswer(body: unknown): boolean {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) return false;
  const answer = body as Record<string, unknown>;
  if (answer.status === 'error') return typeof answer.errorMessage === 'string';
  if (answer.status !== 'success' || !('value' in answer)) return false;
  try {
    jsonToConvex(answer.value as Parameters<typeof jsonToConvex>[0]);
    return true;
  } catch {
    return false;
  }
}

function parsed(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

export async function backendFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  let response: Response;
  let text: string;
  try {
    response = await fetch(input, init);
    text = await response.text();
  } catch (failure) {
    console.warn('AI backend unreachable:', failure);
    throw new BackendError(t('errors.backendUnreachable'), 'unreachable');
  }
  if (!response.ok && response.status !== FUNCTION_FAILED) {
    console.warn(`AI backend answered HTTP ${response.status}:`, text.slice(0, LOGGED_BODY_CHARS));
    throw new BackendError(t('errors.backendFailed', { status: String(response.status) }));
  }
  if (!readableAnswer(parsed(text))) {
    console.warn('AI backend answer not understood:', text.slice(0, LOGGED_BODY_CHARS));
    throw new BackendError(t('errors.backendUnreadable'));
  }
  return new Response(text, { status: response.status, statusText: response.statusText, headers: response.headers });
}
