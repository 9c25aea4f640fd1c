// The two actions the Parlex app calls: `ai:transcribe` and `ai:complete`.

import { v } from 'convex/values';
import { action } from './_generated/server';
import { complete as requestCompletion, transcribe as requestTranscription } from './provider';

export const transcribe = action({
  args: { audio: v.string(), mimeType: v.string(), language: v.optional(v.string()) },
  returns: v.object({ text: v.string() }),
  handler: (_ctx, args) => requestTranscription(args),
});

export const complete = action({
  args: {
    messages: v.array(v.object({ role: v.union(v.literal('system'), v.literal('user')), content: v.string() })),
    temperature: v.number(),
  },
  returns: v.object({ text: v.string() }),
  handler: (_ctx, args) => requestCompletion(args),
});
