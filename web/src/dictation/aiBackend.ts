// Client of the AI backend deployment: the `ai:transcribe`, `ai:complete` and `ai:status` actions.

import { ConvexHttpClient } from 'convex/browser';
import {
  makeFunctionReference,
  type FunctionReference,
  type FunctionReturnType,
  type OptionalRestArgs,
} from 'convex/server';
import { t } from '../locales/i18n';
import { encodeBase64 } from './base64';
import { ConvexError } from 'convex/values';
import { BackendError, backendFetch } from './backendFetch';

const MISSING_DEPLOYMENT_MESSAGE =
  'VITE_CONVEX_URL is not set. Point it at your Convex deployment so AI calls can run server-side.';

export type TranscriptionOptions = {
  mimeType: string;
  language?: string;
};

export type TranscriptionArgs = { audio: string } & TranscriptionOptions;

export type TranscriptionResult = { text: string };

export type CompletionMessage = {
  role: 'system' | 'user';
  content: string;
};

export type CompletionArgs = {
  messages: CompletionMessage[];
  temperature: number;
};

export type CompletionResult = { text: string };

/** What a connection check found: whether the service answered, and else what went wrong. */
export type ConnectionCheck = {
  ok: boolean;
  /** "unauthorized", "notFound", "rateLimited", "serviceFailed", "unreachable", "timedOut", "unreadable" */
  problem: string | null;
  httpStatus: number | null;
};

/** How the backend is set up; it carries no key and no address, only the service's host name. */
export type AiStatus = {
  configured: boolean;
  host: string | null;
  transcribeModel: string | null;
  chatModel: string | null;
  /** null before the backend's first call to the service. */
  lastCallSucceeded: boolean | null;
  /** Why the backend's settings cannot be used, when they cannot. */
  settingsProblem: string | null;
  check?: ConnectionCheck;
};

export type StatusArgs = { check?: boolean };

const transcribeAction = makeFunctionReference<'action', TranscriptionArgs, TranscriptionResult>('ai:transcribe');
const completeAction = makeFunctionReference<'action', CompletionArgs, CompletionResult>('ai:complete');
const statusAction = makeFunctionReference<'action', StatusArgs, AiStatus>('ai:status');

let current: { address: string; client: ConvexHttpClient } | undefined;

/** The client of the deployment named by the build setting; rejects when the setting is empty. */
export async function getAiBackendClient(): Promise<ConvexHttpClient> {
  const address: string = import.meta.env.VITE_CONVEX_URL ?? '';
  if (!address) throw new Error(MISSING_DEPLOYMENT_MESSAGE);
  if (current?.address !== address) current = { address, client: new ConvexHttpClient(address, { fetch: backendFetch }) };
  return current.client;
}

/** How long a backend call may take before it fails; a late answer is dropped. */
export const BACKEND_TIMEOUT_MS = 120_000;

/** How long a status read may take; a connection check waits for one call to the service as well. */
export const STATUS_TIMEOUT_MS = 10_000;
export const CHECK_TIMEOUT_MS = 40_000;

function failAfterTimeout<T>(call: Promise<T>, timeoutMs: number): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => reject(new Error(t('errors.backendTimeout'))), timeoutMs);
  });
  return Promise.race([call, timeout]).finally(() => clearTimeout(timer));
}

function notConfigured(failure: unknown): boolean {
  if (!(failure instanceof ConvexError)) return false;
  const data: unknown = failure.data;
  return typeof data === 'object' && data !== null && (data as { code?: unknown }).code === 'notConfigured';
}

/**
 * One action call; every backend call goes through here and fails when the backend does not answer
 * in time. A backend without an AI service set up fails with Parlex's own message.
 */
async function callAction<Action extends FunctionReference<'action'>>(
  action: Action,
  timeoutMs: number,
  ...args: OptionalRestArgs<Action>
): Promise<FunctionReturnType<Action>> {
  const client = await getAiBackendClient();
  try {
    return await failAfterTimeout(client.action(action, ...args), timeoutMs);
  } catch (failure) {
    if (!notConfigured(failure)) throw failure;
    console.warn('AI backend without an AI service:', failure);
    throw new BackendError(t('errors.backendNotConfigured'), 'notConfigured');
  }
}

/** Sends a recorded WAV file for transcription and resolves to the transcript. */
export async function transcribeAudio(wav: Uint8Array, options: TranscriptionOptions): Promise<string> {
  const result = await callAction(transcribeAction, BACKEND_TIMEOUT_MS, { audio: encodeBase64(wav), ...options });
  if (typeof result?.text !== 'string') throw new Error(t('errors.transcriptionFailed'));
  return result.text;
}

/** Runs a chat-style completion with the caller's record and resolves to the whole result. */
export async function requestCompletion(args: CompletionArgs): Promise<CompletionResult> {
  const result = await callAction(completeAction, BACKEND_TIMEOUT_MS, args);
  if (typeof result?.text !== 'string') {
    console.warn('AI backend completion without a text:', result);
    throw new BackendError(t('errors.backendUnreadable'));
  }
  return result;
}

const nullableText = (value: unknown) => value === null || typeof value === 'string';

function readableStatus(value: unknown): value is AiStatus {
  if (typeof value !== 'object' || value === null) return false;
  const status = value as Record<string, unknown>;
  const check = status.check as Record<string, unknown> | undefined;
  return (
    typeof status.configured === 'boolean' &&
    ['host', 'transcribeModel', 'chatModel', 'settingsProblem'].every((name) => nullableText(status[name])) &&
    (status.lastCallSucceeded === null || typeof status.lastCallSucceeded === 'boolean') &&
    (check === undefined || (typeof check === 'object' && check !== null && typeof check.ok === 'boolean'))
  );
}

/**
 * How the backend is set up; with `check`, after one small real call to the AI service. Rejects
 * with a BackendError whose `setupProblem` is "unreachable" when no backend answers.
 */
export async function readAiStatus({ check = false }: StatusArgs = {}): Promise<AiStatus> {
  const result = await callAction(statusAction, check ? CHECK_TIMEOUT_MS : STATUS_TIMEOUT_MS, check ? { check } : {});
  if (!readableStatus(result)) {
    console.warn('AI backend status not understood:', result);
    throw new BackendError(t('errors.backendUnreadable'));
  }
  return result;
}
