// The actions the Parlex app calls: `ai:transcribe`, `ai:complete` and `ai:status`.

import { ConvexError, v } from 'convex/values';
import { internal } from './_generated/api';
import { action, type ActionCtx } from './_generated/server';
import {
  checkConnection,
  configured,
  providerSettings,
  complete as requestCompletion,
  serviceHost,
  ServiceFailure,
  settingsProblem,
  transcribe as requestTranscription,
  type ConnectionCheck,
  type ProviderSettings,
} from './provider';

/** The service and models the settings name: the key of the record of the last call. */
const serviceOf = (settings: ProviderSettings) =>
  [serviceHost(settings.baseUrl) ?? '', settings.transcribeModel, settings.chatModel].join(' ');

/**
 * Runs one call to the service with the settings it needs, and records how it went. Without a
 * service set up the call fails at once with data the app recognises ("notConfigured").
 */
async function callService<T>(ctx: ActionCtx, call: (settings: ProviderSettings) => Promise<T>): Promise<T> {
  const settings = providerSettings();
  if (!configured(settings)) {
    throw new ConvexError({
      code: 'notConfigured',
      message: 'No AI service is set up on this deployment: set OPENAI_API_KEY (or OPENAI_BASE_URL for a service that needs no key).',
    });
  }
  const record = (succeeded: boolean) => ctx.runMutation(internal.calls.record, { service: serviceOf(settings), succeeded });
  try {
    const result = await call(settings);
    await record(true);
    return result;
  } catch (failure) {
    if (failure instanceof ServiceFailure) await record(false);
    throw failure;
  }
}

export const transcribe = action({
  args: { audio: v.string(), mimeType: v.string(), language: v.optional(v.string()) },
  returns: v.object({ text: v.string() }),
  handler: (ctx, args) => callService(ctx, (settings) => requestTranscription(args, settings)),
});

export const complete = action({
  args: {
    messages: v.array(v.object({ role: v.union(v.literal('system'), v.literal('user')), content: v.string() })),
    temperature: v.number(),
  },
  returns: v.object({ text: v.string() }),
  handler: (ctx, args) => callService(ctx, (settings) => requestCompletion(args, settings)),
});

type StatusAnswer = {
  configured: boolean;
  host: string | null;
  transcribeModel: string | null;
  chatModel: string | null;
  lastCallSucceeded: boolean | null;
  settingsProblem: string | null;
  check?: ConnectionCheck;
};

const text = v.union(v.string(), v.null());

/**
 * How this deployment is set up: whether a service is, its host name (never its address or the
 * key), the two models and how the last call went; with `check`, after one small real call.
 */
export const status = action({
  args: { check: v.optional(v.boolean()) },
  returns: v.object({
    configured: v.boolean(),
    host: text,
    transcribeModel: text,
    chatModel: text,
    lastCallSucceeded: v.union(v.boolean(), v.null()),
    settingsProblem: text,
    check: v.optional(v.object({ ok: v.boolean(), problem: text, httpStatus: v.union(v.number(), v.null()) })),
  }),
  handler: async (ctx, args): Promise<StatusAnswer> => {
    const settings = providerSettings();
    const ready = configured(settings);
    let check: ConnectionCheck | undefined;
    if (args.check && ready) {
      check = await checkConnection(settings);
      await ctx.runMutation(internal.calls.record, { service: serviceOf(settings), succeeded: check.ok });
    }
    return {
      configured: ready,
      host: serviceHost(settings.baseUrl),
      transcribeModel: settings.transcribeModel,
      chatModel: settings.chatModel,
      lastCallSucceeded: await ctx.runQuery(internal.calls.lastSucceeded, { service: serviceOf(settings) }),
      settingsProblem: settingsProblem(settings),
      ...(check ? { check } : {}),
    };
  },
});
