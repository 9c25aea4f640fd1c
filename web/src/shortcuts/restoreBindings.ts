import { FN_ACCELERATOR, acceleratorIdentity, normalizeFnAccelerator } from './accelerator';
import type { ShortcutBinding } from './types';

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** Brings one stored binding up to date: legacy `quick_polish` becomes a `command`, Fn spellings become "Fn". */
function upgradeBinding(stored: Record<string, unknown>): ShortcutBinding {
  const binding = { ...stored } as unknown as ShortcutBinding;
  binding.accelerator = typeof stored.accelerator === 'string' ? normalizeFnAccelerator(stored.accelerator) : '';
  if (binding.action === 'quick_polish') {
    binding.action = 'command';
    binding.commandId = binding.commandId || 'builtin.polish';
  }
  return binding;
}

const holdsKey = (binding: ShortcutBinding) => Boolean(binding.enabled) && binding.accelerator !== '';

/**
 * Normalises a stored list of bindings: entries that are not records are dropped, legacy actions and Fn
 * spellings are upgraded, and each key combination, however spelled, is left to one enabled binding —
 * the first in the list, except that on Fn the last `dictation_toggle` binding wins. The losers keep
 * their record, without key and disabled.
 */
export function normalizeRestoredHotkeys(stored: readonly unknown[]): ShortcutBinding[] {
  const bindings = stored.filter(isRecord).map(upgradeBinding);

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
