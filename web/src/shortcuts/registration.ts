// Holds the enabled shortcut bindings with the system and dispatches their presses and releases.
// A binding on the Fn key, which no Linux desktop reports to applications, is kept but never taken.

import { dictationKeyPressed, stopDictation } from '../dictation/controller';
import { hudEscapeDropped, retakeHudEscape } from '../dictation/hudEscape';
import { boundCommand, openPaletteFromShortcut, polishCommand, runCommandFromShortcut } from '../commands/shortcutActions';
import type { CommandRecord } from '../commands/types';
import { onLanguageChange, t } from '../locales/i18n';
import {
  ShortcutRegistrationError,
  isRegistered,
  onKeyboardLayoutChange,
  onShortcutOutcomes,
  readShortcutOutcomes,
  register,
  unregisterAll,
  type ShortcutState,
} from '../native/globalShortcuts';
import type { SettingsState } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { acceleratorIdentity, isFnAccelerator } from './accelerator';
import { bindingName } from './bindingNames';
import { setShortcutOutcomes, setShortcutProblems, type ShortcutProblem } from './registrationStatus';
import type { ShortcutBinding } from './types';

/**
 * Whether the dictation key is held now. The system can report a held key pressed a second time
 * (while the windows around it change); only a press after a release is a press again.
 */
let dictationKeyHeld = false;

/**
 * The dictation key went down or came up: from the key Parlex holds itself, or from the desktop's
 * own key bindings (`parlex --dictation-press` and `--dictation-release`).
 */
export async function dictationKey(state: ShortcutState): Promise<void> {
  if (state === 'Pressed') {
    if (dictationKeyHeld) return;
    dictationKeyHeld = true;
    dictationKeyPressed();
  } else {
    dictationKeyHeld = false;
    await stopDictation();
  }
}

/** Runs what the binding's action does for a press or a release. */
export async function dispatchShortcut(binding: ShortcutBinding, state: ShortcutState): Promise<void> {
  if (binding.action === 'dictation_toggle') {
    await dictationKey(state);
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

/** Reads the desktop's later answers for the accelerators registered now. */
async function readOutcomes(): Promise<void> {
  try {
    setShortcutOutcomes(await readShortcutOutcomes());
  } catch (error) {
    console.warn('Reading the desktop shortcut outcomes failed:', error);
  }
}

/** Lets go of every shortcut, the dictation HUD's Escape included. */
async function releaseAll(): Promise<void> {
  await unregisterAll();
  hudEscapeDropped();
}

interface Run {
  finished: boolean;
}

/**
 * One registration pass. The first binding in list order wins a key combination; a later duplicate, or
 * an accelerator the service already holds, is a conflict. A combination the service refuses (another
 * program holds it, or no key of the layout types it) is skipped, so one bad binding never disables
 * the bindings after it. What went wrong is kept per binding for the pages to show on its row. Each
 * binding goes with its name in the interface's language, which desktops that list the applications'
 * shortcuts show.
 */
async function registrationPass(
  run: Run,
  bindings: readonly ShortcutBinding[],
  commands: readonly CommandRecord[],
  paused: boolean,
): Promise<void> {
  await releaseAll();
  if (paused) return;
  const holders = new Map<string, string>();
  const conflicts: string[] = [];
  const problems: Record<string, ShortcutProblem> = {};
  for (const binding of bindings) {
    if (run.finished) return;
    if (!binding.enabled || binding.accelerator === '') continue;
    const identity = acceleratorIdentity(binding.accelerator);
    const holderId = holders.get(identity);
    if (holderId !== undefined) {
      conflicts.push(binding.accelerator);
      problems[binding.id] = { accelerator: binding.accelerator, reason: 'duplicate', holderId };
      continue;
    }
    holders.set(identity, binding.id);
    if (isFnAccelerator(binding.accelerator)) continue;
    if (await isRegistered(binding.accelerator)) {
      conflicts.push(binding.accelerator);
      problems[binding.id] = { accelerator: binding.accelerator, reason: 'duplicate' };
      continue;
    }
    if (run.finished) return;
    try {
      await register(binding.accelerator, (state) => void dispatchShortcut(binding, state), bindingName(binding, commands, t));
    } catch (error) {
      if (run.finished) return;
      console.warn('Shortcut registration failed:', binding.accelerator, error);
      const reason = error instanceof ShortcutRegistrationError ? error.reason : 'failed';
      problems[binding.id] = { accelerator: binding.accelerator, reason };
    }
  }
  if (run.finished) return;
  void retakeHudEscape();
  if (conflicts.length > 0) console.warn('Hotkey conflicts (already registered):', conflicts);
  setShortcutProblems(problems);
  // The desktop may have answered already for keys it was asked about before.
  await readOutcomes();
}

function startRun({ hotkeys, commands, hotkeysPaused }: SettingsState): Run {
  const run: Run = { finished: false };
  registrationPass(run, hotkeys, commands, hotkeysPaused).catch((error) => {
    if (!run.finished) console.warn('Shortcut registration failed:', error);
  });
  return run;
}

async function tearDown(run: Run): Promise<void> {
  run.finished = true;
  await releaseAll().catch((error) => console.warn('Shortcut unregistration failed:', error));
}

/** The command ids in order: what the bindings can point at. */
const commandIds = (state: SettingsState) => state.commands.map((command) => command.id).join('\n');

/**
 * Registers the store's bindings now, and again whenever the bindings, the pause switch, the set of
 * commands, the keyboard layout or the interface language change. Editing a command's texts changes
 * none of these, so typing in a command never grabs the keys again. The desktop's later answers are
 * read whenever it gives them. The returned function stops all of it and releases every shortcut.
 */
export function registerShortcuts(): () => Promise<void> {
  let run = startRun(useSettingsStore.getState());
  const restart = () => {
    void tearDown(run);
    run = startRun(useSettingsStore.getState());
  };
  const unsubscribe = useSettingsStore.subscribe((state, previous) => {
    const changed =
      state.hotkeys !== previous.hotkeys ||
      state.hotkeysPaused !== previous.hotkeysPaused ||
      (state.commands !== previous.commands && commandIds(state) !== commandIds(previous));
    if (changed) restart();
  });
  const stopLanguageListening = onLanguageChange(restart);
  const stopHostListening: (() => void)[] = [];
  let stopped = false;
  const listening = (what: string) => [
    (stop: () => void) => (stopped ? stop() : stopHostListening.push(stop)),
    (error: unknown) => console.warn(`${what} listener failed:`, error),
  ] as const;
  onKeyboardLayoutChange(restart).then(...listening('Keyboard layout'));
  onShortcutOutcomes(() => void readOutcomes()).then(...listening('Shortcut outcome'));
  return () => {
    stopped = true;
    unsubscribe();
    stopLanguageListening();
    stopHostListening.forEach((stop) => stop());
    return tearDown(run);
  };
}
