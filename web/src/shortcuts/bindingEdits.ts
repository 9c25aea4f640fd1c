import { acceleratorIdentity, normalizeFnAccelerator, sameAccelerator } from './accelerator';
import { DEFAULT_HOTKEYS, commandBindingId } from './defaultBindings';
import type { ShortcutBinding } from './types';

// Every operation takes the current list and returns a new one for `setHotkeys`; records that do not
// change are passed through as they are. Accelerators compare as key combinations, whatever their
// spelling: "CmdOrCtrl+Shift+K" and a recorded "Ctrl+Shift+K" are the same keys.

const emptied = (binding: ShortcutBinding): ShortcutBinding => ({ ...binding, accelerator: '', enabled: false });

const isCommandBindingOf = (binding: ShortcutBinding, commandId: string) =>
  binding.action === 'command' && binding.commandId === commandId;

/**
 * Gives the binding a new accelerator (none clears it). A cleared binding is disabled; a recorded key
 * keeps the binding's enabled flag. Any other binding holding the same accelerator loses it and is disabled.
 */
export function setBindingAccelerator(
  hotkeys: readonly ShortcutBinding[],
  bindingId: string,
  accelerator: string | null,
): ShortcutBinding[] {
  const index = hotkeys.findIndex((binding) => binding.id === bindingId);
  if (index < 0) return hotkeys.slice();
  const next = accelerator ? normalizeFnAccelerator(accelerator) : '';
  return hotkeys.map((binding, i) => {
    if (i === index) return { ...binding, accelerator: next, enabled: next !== '' && binding.enabled };
    if (sameAccelerator(binding.accelerator, next)) return emptied(binding);
    return binding;
  });
}

export function setBindingEnabled(
  hotkeys: readonly ShortcutBinding[],
  bindingId: string,
  enabled: boolean,
): ShortcutBinding[] {
  const index = hotkeys.findIndex((binding) => binding.id === bindingId);
  return hotkeys.map((binding, i) => (i === index ? { ...binding, enabled } : binding));
}

/** The first binding that runs the command, if any. */
export function findCommandBinding(
  hotkeys: readonly ShortcutBinding[],
  commandId: string,
): ShortcutBinding | undefined {
  return hotkeys.find((binding) => isCommandBindingOf(binding, commandId));
}

/**
 * Sets a command's shortcut. None removes the command's binding. An accelerator is taken away from every
 * binding that is not this command's, then given to the command's binding (enabled), or to a new binding
 * appended at the end.
 */
export function setCommandShortcut(
  hotkeys: readonly ShortcutBinding[],
  commandId: string,
  accelerator: string | null,
): ShortcutBinding[] {
  const own = findCommandBinding(hotkeys, commandId);
  if (!accelerator) return hotkeys.filter((binding) => binding !== own);

  const next = normalizeFnAccelerator(accelerator);
  const result = hotkeys.map((binding) => {
    if (binding === own) return { ...binding, accelerator: next, enabled: true };
    if (!isCommandBindingOf(binding, commandId) && sameAccelerator(binding.accelerator, next)) {
      return emptied(binding);
    }
    return binding;
  });
  if (!own) {
    result.push({ id: commandBindingId(commandId), accelerator: next, action: 'command', commandId, enabled: true });
  }
  return result;
}

/** Drops every binding that runs the command. */
export function removeCommandBindings(hotkeys: readonly ShortcutBinding[], commandId: string): ShortcutBinding[] {
  return hotkeys.filter((binding) => !isCommandBindingOf(binding, commandId));
}

/** Combinations (as `acceleratorIdentity` spells them) held by more than one enabled binding with a key. */
export function duplicateAccelerators(hotkeys: readonly ShortcutBinding[]): Set<string> {
  const seen = new Set<string>();
  const duplicates = new Set<string>();
  for (const binding of hotkeys) {
    if (!binding.enabled || binding.accelerator === '') continue;
    const identity = acceleratorIdentity(binding.accelerator);
    if (seen.has(identity)) duplicates.add(identity);
    else seen.add(identity);
  }
  return duplicates;
}

/** The other binding that holds the same combination, enabled or not; none for an empty accelerator. */
export function bindingHolding(
  hotkeys: readonly ShortcutBinding[],
  accelerator: string,
  exceptId: string,
): ShortcutBinding | undefined {
  return hotkeys.find((binding) => binding.id !== exceptId && sameAccelerator(binding.accelerator, accelerator));
}

const isDefaultsAction = (binding: ShortcutBinding) =>
  DEFAULT_HOTKEYS.some((original) =>
    original.action === 'command'
      ? isCommandBindingOf(binding, original.commandId!)
      : binding.action === original.action,
  );

/**
 * The default bindings again, first and as they are by default. Every other binding for their actions
 * goes; the user's shortcuts for other commands stay, except that one on a default's keys loses them.
 */
export function restoreDefaultBindings(hotkeys: readonly ShortcutBinding[]): ShortcutBinding[] {
  const others = hotkeys
    .filter((binding) => !isDefaultsAction(binding))
    .map((binding) =>
      DEFAULT_HOTKEYS.some((original) => sameAccelerator(original.accelerator, binding.accelerator)) ? emptied(binding) : binding,
    );
  return [...DEFAULT_HOTKEYS.map((binding) => ({ ...binding })), ...others];
}
