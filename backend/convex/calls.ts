// How the last call to the AI service went, kept in one document so that every action instance
// reads the same. It is kept with the service and models it was made with: a call made with other
// settings says nothing about the current ones.

import { v } from 'convex/values';
import { internalMutation, internalQuery } from './_generated/server';

const TABLE = 'serviceCalls';

export const record = internalMutation({
  args: { service: v.string(), succeeded: v.boolean() },
  returns: v.null(),
  handler: async (ctx, call) => {
    const last = await ctx.db.query(TABLE).first();
    if (last) await ctx.db.replace(last._id, call);
    else await ctx.db.insert(TABLE, call);
    return null;
  },
});

export const lastSucceeded = internalQuery({
  args: { service: v.string() },
  returns: v.union(v.boolean(), v.null()),
  handler: async (ctx, { service }) => {
    const last = await ctx.db.query(TABLE).first();
    return last && last.service === service ? Boolean(last.succeeded) : null;
  },
});
