// Client of the AI backend deployment: the `ai:transcribe` and `ai:complete` actions.

import { ConvexHttpClient } from 'convex/browser';
import {
  makeFunctionReference,
  type FunctionReference,
  type FunctionReturnType,
  type OptionalRestArgs,
} from 'convex/server';
import { t } from '../locales/i18n';
import { encodeBase64 } from './base64';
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

const transcribeAction = makeFunctionReference<'action', TranscriptionArgs, TranscriptionResult>('ai:transcribe');
const completeAction = makeFunctionReference<'action', CompletionArgs, CompletionResult>('ai:complete');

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

function failAfterTimeout<T>(call: Promise<T>): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => reject(new Error(t('errors.backendTimeout'))), BACKEND_TIMEOUT_MS);
  });
  return Promise.race([call, timeout]).finally(() => clearTimeout(timer));
}

/** One action call; every backend call goes through here and fails when the backend does not answer in time. */
async function callAction<Action extends FunctionReference<'action'>>(
  action: Action,
  ...args: OptionalRestArgs<Action>
): Promise<FunctionReturnType<Action>> {
  const client = await getAiBackendClient();
  return failAfterTimeout(client.action(action, ...args));
}

/** Sends a recorded WAV file for transcription and resolves to the transcript. */
export async function transcribeAudio(wav: Uint8Array, options: TranscriptionOptions): Promise<string> {
  const result = await callAction(transcribeAction, { audio: encodeBase64(wav), ...options });
  if (typeof result?.text !== 'string') throw new Error(t('errors.transcriptionFailed'));
  return result.text;
}

/** Runs a chat-style completion with the caller's record and resolves to the whole result. */
export async function requestCompletion(args: CompletionArgs): Promise<CompletionResult> {
  const result = await callAction(completeAction, args);
  if (typeof result?.text !== 'string') {
    console.warn('AI backend completion without a text:', result);
    throw new BackendError(t('errors.backendUnreadable'));
  }
  return result;
}
