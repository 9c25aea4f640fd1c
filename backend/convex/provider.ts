// Calls to an OpenAI-compatible speech and chat service, configured by the deployment's
// environment variables. Failures are thrown as ConvexError so that their text reaches the app
// in production deployments too (plain errors are replaced there by a generic message); a failure
// of a call that reached the service also says its kind, for the connection check.

import { ConvexError } from 'convex/values';

export type ProviderSettings = {
  baseUrl: string;
  apiKey: string;
  transcribeModel: string;
  chatModel: string;
  timeoutMs: number;
};

export type TranscriptionArgs = { audio: string; mimeType: string; language?: string };
export type CompletionMessage = { role: 'system' | 'user'; content: string };
export type CompletionArgs = { messages: CompletionMessage[]; temperature: number };

export const DEFAULT_BASE_URL = 'https://api.openai.com/v1';
export const DEFAULT_TRANSCRIBE_MODEL = 'whisper-1';
export const DEFAULT_CHAT_MODEL = 'gpt-4o-mini';

/** How long one call to the service may take by default; the app gives up on a call after 120 s. */
export const DEFAULT_TIMEOUT_SECONDS = 110;

/** The largest answer read from the service; a longer one is refused rather than held in memory. */
export const ANSWER_LIMIT_BYTES = 4 * 1024 * 1024;

const ERROR_TEXT_LIMIT = 300;

/** The settings from the deployment's environment variables, with the public API's defaults. */
export function providerSettings(env: Record<string, string | undefined> = process.env): ProviderSettings {
  const value = (name: string, fallback: string) => env[name]?.trim() || fallback;
  const seconds = Number(value('PARLEX_UPSTREAM_TIMEOUT', String(DEFAULT_TIMEOUT_SECONDS)));
  return {
    baseUrl: value('OPENAI_BASE_URL', DEFAULT_BASE_URL).replace(/\/+$/, ''),
    apiKey: env.OPENAI_API_KEY?.trim() ?? '',
    transcribeModel: value('PARLEX_TRANSCRIBE_MODEL', DEFAULT_TRANSCRIBE_MODEL),
    chatModel: value('PARLEX_CHAT_MODEL', DEFAULT_CHAT_MODEL),
    timeoutMs: (Number.isFinite(seconds) && seconds > 0 ? seconds : DEFAULT_TIMEOUT_SECONDS) * 1000,
  };
}

/**
 * Whether calls can reach a service: a key, unless the service is not the public one (services on
 * the deployer's own machines often need none), at an http or https address.
 */
export function configured(settings: ProviderSettings): boolean {
  const url = parsedAddress(settings.baseUrl);
  return url !== null && (settings.apiKey !== '' || url.hostname !== 'api.openai.com');
}

function parsedAddress(baseUrl: string): URL | null {
  try {
    const url = new URL(baseUrl);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url : null;
  } catch {
    return null;
  }
}

/** The service as the status names it: its host name and port, never the address with its credentials. */
export function serviceHost(baseUrl: string): string | null {
  return parsedAddress(baseUrl)?.host ?? null;
}

/** Why the settings cannot be used, when they cannot. */
export function settingsProblem(settings: ProviderSettings): string | null {
  return parsedAddress(settings.baseUrl) === null ? 'OPENAI_BASE_URL is not an http or https address.' : null;
}

/** The kind of a failed call to the service, as `ai:status` names it. */
export type Problem = 'unauthorized' | 'notFound' | 'rateLimited' | 'serviceFailed' | 'unreachable' | 'timedOut' | 'unreadable';

/** A failure of a call that reached the service (or tried to), with its kind and HTTP status. */
export class ServiceFailure extends ConvexError<string> {
  constructor(
    message: string,
    readonly problem: Problem,
    readonly httpStatus: number | null = null,
  ) {
    super(message);
  }
}

function httpProblem(status: number): Problem {
  if (status === 401 || status === 403) return 'unauthorized';
  if (status === 404) return 'notFound';
  if (status === 429) return 'rateLimited';
  return 'serviceFailed';
}

const SHORT_KEY_LENGTH = 8;

/** Removes the API key and anything shaped like a bearer token or secret key from a text. */
export function withoutSecrets(text: string, apiKey: string): string {
  let out = text;
  // A real secret goes wherever it appears; a short stand-in key such as "none" only where it
  // stands as a word of its own, so that the rest of the text stays readable.
  if (apiKey.length >= SHORT_KEY_LENGTH) {
    out = out.split(apiKey).join('[redacted]');
  } else if (apiKey) {
    const escaped = apiKey.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    out = out.replace(new RegExp(`(?<![A-Za-z0-9_-])${escaped}(?![A-Za-z0-9_-])`, 'g'), '[redacted]');
  }
  return out
    .replace(/\bBearer\s+[A-Za-z0-9._~+/=-]+/gi, 'Bearer [redacted]')
    .replace(/\bsk-[A-Za-z0-9_*-]{6,}/g, '[redacted]');
}

function upstreamMessage(body: string): string {
  try {
    const parsed = JSON.parse(body);
    const error = parsed?.error;
    if (typeof error === 'string') return error;
    if (typeof error?.message === 'string') return error.message;
    if (typeof parsed?.message === 'string') return parsed.message;
    if (typeof parsed?.detail === 'string') return parsed.detail;
  } catch {
    // not JSON: the text itself, unless it is a page of markup
  }
  const text = body.trim();
  return text.startsWith('<') ? '' : text;
}

function shorten(text: string): string {
  const flat = text.replace(/\s+/g, ' ').trim();
  return flat.length > ERROR_TEXT_LIMIT ? `${flat.slice(0, ERROR_TEXT_LIMIT)}…` : flat;
}

/** The service's address as shown in messages: no credentials, no query. */
function shownAddress(baseUrl: string): string {
  try {
    const url = new URL(baseUrl);
    return `${url.protocol}//${url.host}${url.pathname}`.replace(/\/+$/, '');
  } catch {
    return 'the configured address';
  }
}

function fail(message: string, settings: ProviderSettings): never {
  throw new ConvexError(withoutSecrets(message, settings.apiKey));
}

function failCall(message: string, settings: ProviderSettings, problem: Problem, httpStatus: number | null = null): never {
  throw new ServiceFailure(withoutSecrets(message, settings.apiKey), problem, httpStatus);
}

const NETWORK_REASONS: Record<string, string> = {
  ECONNREFUSED: 'connection refused',
  ENOTFOUND: 'unknown host',
  ECONNRESET: 'connection reset',
  ETIMEDOUT: 'connection timed out',
};

class AnswerTooLarge extends Error {}

/** The answer's text, read up to `ANSWER_LIMIT_BYTES`. */
async function readLimited(response: Response): Promise<string> {
  if (!response.body) return '';
  const reader = response.body.getReader();
  const chunks: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.byteLength;
    if (size > ANSWER_LIMIT_BYTES) {
      await reader.cancel();
      throw new AnswerTooLarge();
    }
    chunks.push(value);
  }
  const bytes = new Uint8Array(size);
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.byteLength;
  }
  return new TextDecoder().decode(bytes);
}

async function post(settings: ProviderSettings, path: string, body: BodyInit, json: boolean): Promise<unknown> {
  const headers: Record<string, string> = {};
  if (settings.apiKey) headers.Authorization = `Bearer ${settings.apiKey}`;
  if (json) headers['Content-Type'] = 'application/json';
  const url = `${settings.baseUrl}${path}`;
  const deadline = new AbortController();
  const timer = setTimeout(() => deadline.abort(), settings.timeoutMs);
  let response: Response;
  let text: string;
  try {
    response = await fetch(url, { method: 'POST', headers, body, signal: deadline.signal });
    text = await readLimited(response);
  } catch (error) {
    if (error instanceof AnswerTooLarge) failCall('The AI service sent an answer that is too large.', settings, 'unreadable');
    if (deadline.signal.aborted) {
      failCall(
        `The AI service at ${shownAddress(settings.baseUrl)} did not answer within ${settings.timeoutMs / 1000} seconds.`,
        settings,
        'timedOut',
      );
    }
    const code = (error as { cause?: { code?: string } })?.cause?.code;
    const reason = code ? NETWORK_REASONS[code] ?? code : '';
    failCall(`Could not reach the AI service at ${shownAddress(settings.baseUrl)}${reason ? ` (${reason})` : ''}.`, settings, 'unreachable');
  } finally {
    clearTimeout(timer);
  }
  if (!response.ok) {
    const detail = shorten(upstreamMessage(text));
    const status = `HTTP ${response.status}${response.statusText ? ` ${response.statusText}` : ''}`;
    failCall(`The AI service answered ${status}${detail ? `: ${detail}` : '.'}`, settings, httpProblem(response.status), response.status);
  }
  try {
    return JSON.parse(text);
  } catch {
    failCall('The AI service sent an answer that is not JSON.', settings, 'unreadable');
  }
}

const WAV_TYPES = new Set(['audio/wav', 'audio/wave', 'audio/x-wav']);

function decodeBase64(text: string): Uint8Array<ArrayBuffer> | null {
  if (text.length === 0 || text.length % 4 !== 0 || !/^[A-Za-z0-9+/]*={0,2}$/.test(text)) return null;
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Sends a recording to `{base}/audio/transcriptions` and returns its transcript. */
export async function transcribe(args: TranscriptionArgs, settings = providerSettings()): Promise<{ text: string }> {
  if (!WAV_TYPES.has(args.mimeType)) fail(`Unsupported audio type "${shorten(args.mimeType)}": send a WAV file.`, settings);
  const audio = decodeBase64(args.audio);
  if (!audio) fail('The recording is not valid base64 text.', settings);
  const form = new FormData();
  form.append('file', new Blob([audio], { type: 'audio/wav' }), 'audio.wav');
  form.append('model', settings.transcribeModel);
  if (args.language) form.append('language', args.language);
  form.append('response_format', 'json');
  const answer = (await post(settings, '/audio/transcriptions', form, false)) as { text?: unknown } | null;
  if (typeof answer?.text !== 'string') failCall('The AI service answered without a transcript.', settings, 'unreadable');
  return { text: answer.text };
}

/** Sends a conversation to `{base}/chat/completions` and returns the first choice's text. */
export async function complete(args: CompletionArgs, settings = providerSettings()): Promise<{ text: string }> {
  if (args.messages.length === 0) fail('A completion needs at least one message.', settings);
  const body = JSON.stringify({ model: settings.chatModel, messages: args.messages, temperature: args.temperature });
  const answer = (await post(settings, '/chat/completions', body, true)) as {
    choices?: { message?: { content?: unknown } }[];
  } | null;
  const content = answer?.choices?.[0]?.message?.content;
  if (typeof content !== 'string') failCall('The AI service answered without a message.', settings, 'unreadable');
  return { text: content };
}

/** The longest a connection check waits for the service, whatever the calls' own time-out. */
export const CHECK_TIMEOUT_MS = 20_000;

export type ConnectionCheck = { ok: boolean; problem: Problem | null; httpStatus: number | null };

/** One small real call to the service: a short chat completion. */
export async function checkConnection(settings: ProviderSettings): Promise<ConnectionCheck> {
  const quick = { ...settings, timeoutMs: Math.min(settings.timeoutMs, CHECK_TIMEOUT_MS) };
  try {
    await complete({ messages: [{ role: 'user', content: 'Reply with the word OK.' }], temperature: 0 }, quick);
    return { ok: true, problem: null, httpStatus: null };
  } catch (failure) {
    if (!(failure instanceof ServiceFailure)) throw failure;
    return { ok: false, problem: failure.problem, httpStatus: failure.httpStatus };
  }
}
