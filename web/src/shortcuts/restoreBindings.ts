import { FN_ACCELERATOR, acceleratorIdentity, normalizeFnAccelerator } from './accelerator';
import type { ShortcutAction, ShortcutBinding } from './types';

const ACTIONS: ReadonlySet<unknown> = new Set<ShortcutAction>(['dictation_toggle', 'command_palette', 'command', 'quick_polish']);

/** A stored binding that can be restored: a record with a text id and a known action. */
const isBinding = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' &&
  value !== null &&
  !Array.isArray(value) &&
  typeof (value as Record<string, unknown>).id === 'string' &&
  ACTIONS.has((value as Record<string, unknown>).action);

/**
 * One stored binding rebuilt from its own fields and brought up to date: legacy `quick_polish` becomes a
 * `command`, Fn spellings become "Fn"; an accelerator, `enabled` or `commandId` of another type counts as
 * absent.
 */
function upgradeBinding(stored: Record<string, unknown>): ShortcutBinding {
  const legacyPolish = stored.action === 'quick_polish';
  const commandId = typeof stored.commandId === 'string' ? stored.commandId : undefined;
  return {
    id: stored.id as string,
    accelerator: typeof stored.accelerator === 'string' ? normalizeFnAccelerator(stored.accelerator) : '',
    action: legacyPolish ? 'command' : (stored.action as ShortcutAction),
    ...(legacyPolish ? { commandId: commandId || 'builtin.polish' } : commandId !== undefined ? { commandId } : {}),
    enabled: stored.enabled === true,
  };
}

const holdsKey = (binding: ShortcutBinding) => binding.enabled && binding.accelerator !== '';

/**
 * Normalises a stored list of bindings: entries without a text id or a known action are dropped, legacy actions and Fn
 * spellings are upgraded, and each key combination, however spelled, is left to one enabled binding — the first in the list,
 * except that on Fn the last `dictation_toggle` binding wins. The losers keep their record, without key
 * and disabled.
 */
export function normalizeRestoredHotkeys(stored: readonly unknown[]): ShortcutBinding[] {
  const bindings = stored.filter(isBinding).map(upgradeBinding);

  const winners = new Map<string, ShortcutBinding>();
  for (const binding of bindings) {
    if (!holdsKey(binding)) continue;
    const identity = acceleratorIdentity(binding.accelerator);
    const current = winners.get(identity);
    if (!current) winners.set(identity, binding);
    else if (binding.accelerator === FN_ACCELERATOR && binding.action === 'dictation_toggle') {
      winners.set(identity, binding);
    }
  }

  return bindings.map((binding) =>
    holdsKey(binding) && winners.get(acceleratorIdentity(binding.accelerator)) !== binding
      ? { ...binding, accelerator: '', enabled: false }
      : binding,
  );
}
