// Holds the enabled shortcut bindings with the system and dispatches their presses and releases.
// The Fn key never goes to the shortcut service: a dictation binding on Fn follows the page's
// `orvik:fn-key` events instead.

import { startDictation, stopDictation } from '../dictation/controller';
import { boundCommand, openPaletteFromShortcut, polishCommand, runCommandFromShortcut } from '../commands/shortcutActions';
import { isRegistered, register, unregisterAll, type ShortcutState } from '../native/globalShortcuts';
import type { SettingsState } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { isFnAccelerator } from './accelerator';
import type { ShortcutBinding } from './types';

/** Page event whose boolean detail is true while the Fn key goes down and false when it goes up. */
export const FN_KEY_EVENT = 'orvik:fn-key';

/** Runs what the binding's action does for a press or a release. */
export async function dispatchShortcut(binding: ShortcutBinding, state: ShortcutState): Promise<void> {
  if (binding.action === 'dictation_toggle') {
    if (state === 'Pressed') startDictation();
    else await stopDictation();
    return;
  }
  if (state !== 'Pressed') return;
  if (binding.action === 'command_palette') {
    await openPaletteFromShortcut();
    return;
  }
  const command = binding.action === 'quick_polish' ? polishCommand() : boundCommand(binding.commandId);
  if (command) await runCommandFromShortcut(command);
}

interface Run {
  finished: boolean;
  stopFnListening?: () => void;
}

function listenToFnKey(run: Run, bindings: readonly ShortcutBinding[]): void {
  const fnBindings = bindings.filter((binding) => binding.enabled && isFnAccelerator(binding.accelerator));
  const served = fnBindings.find((binding) => binding.action === 'dictation_toggle');
  if (!served) return;
  if (fnBindings.length > 1) {
    console.warn('Multiple Fn shortcuts are enabled; using Fn for', served.action, 'and ignoring the others.');
  }
  const onFnKey = (event: Event) => {
    void dispatchShortcut(served, (event as CustomEvent<unknown>).detail ? 'Pressed' : 'Released');
  };
  window.addEventListener(FN_KEY_EVENT, onFnKey);
  run.stopFnListening = () => window.removeEventListener(FN_KEY_EVENT, onFnKey);
}

/**
 * One registration pass. The first binding in list order wins an accelerator; a later duplicate, or an
 * accelerator the service already holds, is a conflict. A combination the service refuses (another
 * program holds it) is logged and skipped, so one taken key never disables the bindings after it.
 */
async function registrationPass(run: Run, bindings: readonly ShortcutBinding[], paused: boolean): Promise<void> {
  if (paused) {
    await unregisterAll();
    return;
  }
  listenToFnKey(run, bindings);
  await unregisterAll();
  const seen = new Set<string>();
  const conflicts: string[] = [];
  for (const binding of bindings) {
    if (run.finished) return;
    if (!binding.enabled || binding.accelerator === '') continue;
    if (seen.has(binding.accelerator)) {
      conflicts.push(binding.accelerator);
      continue;
    }
    seen.add(binding.accelerator);
    if (isFnAccelerator(binding.accelerator)) continue;
    if (await isRegistered(binding.accelerator)) {
      conflicts.push(binding.accelerator);
      continue;
    }
    if (run.finished) return;
    try {
      await register(binding.accelerator, (state) => void dispatchShortcut(binding, state));
    } catch (error) {
      if (!run.finished) console.warn('Shortcut registration failed:', binding.accelerator, error);
    }
  }
  if (!run.finished && conflicts.length > 0) console.warn('Hotkey conflicts (already registered):', conflicts);
}

function startRun({ hotkeys, hotkeysPaused }: SettingsState): Run {
  const run: Run = { finished: false };
  registrationPass(run, hotkeys, hotkeysPaused).catch((error) => {
    if (!run.finished) console.warn('Shortcut registration failed:', error);
  });
  return run;
}

async function tearDown(run: Run): Promise<void> {
  run.finished = true;
  run.stopFnListening?.();
  await unregisterAll().catch((error) => console.warn('Shortcut unregistration failed:', error));
}

/**
 * Registers the store's bindings now, and again whenever the bindings, the command list or the pause
 * switch change. The returned function stops all of it and releases every shortcut.
 */
export function registerShortcuts(): () => Promise<void> {
  let run = startRun(useSettingsStore.getState());
  const unsubscribe = useSettingsStore.subscribe((state, previous) => {
    const changed =
      state.hotkeys !== previous.hotkeys ||
      state.commands !== previous.commands ||
      state.hotkeysPaused !== previous.hotkeysPaused;
    if (!changed) return;
    void tearDown(run);
    run = startRun(state);
  });
  return () => {
    unsubscribe();
    return tearDown(run);
  };
}
