// The lines a shortcut field shows under it: why the last key did not record, which binding lost its
// keys to the new ones, and what keeps the binding from working now.
import { useState } from 'react';
import type { CommandRecord } from '../commands/types';
import { useTranslation } from '../locales/i18n';
import { acceleratorIdentity, formatAccelerator, sameAccelerator } from '../shortcuts/accelerator';
import { bindingHolding, duplicateAccelerators } from '../shortcuts/bindingEdits';
import { bindingName } from '../shortcuts/bindingNames';
import { outcomeOf, problemOf, useShortcutProblems, type ShortcutProblem } from '../shortcuts/registrationStatus';
import type { RecorderRefusal, ShortcutRecorderProps } from '../shortcuts/ShortcutRecorder';
import type { ShortcutBinding } from '../shortcuts/types';
import { useSettingsStore } from '../store/useSettingsStore';

type Translate = (key: string, values?: Record<string, string>) => string;

function problemText(
  problem: ShortcutProblem,
  hotkeys: readonly ShortcutBinding[],
  commands: readonly CommandRecord[],
  t: Translate,
): string {
  if (problem.reason === 'duplicate') {
    const holder = hotkeys.find((binding) => binding.id === problem.holderId);
    return holder ? t('shortcuts.problems.duplicate', { name: bindingName(holder, commands, t) }) : t('shortcuts.conflict');
  }
  return t(`shortcuts.problems.${problem.reason === 'unparsable' ? 'failed' : problem.reason}`);
}

/** A save that storage refused: the change stays in memory, and the page says it was not kept. */
export function useSaveGuard(): { saveFailed: boolean; guard: (change: () => void) => void } {
  const [saveFailed, setSaveFailed] = useState(false);
  const guard = (change: () => void) => {
    try {
      change();
      setSaveFailed(false);
    } catch (error) {
      console.warn('Failed to save Parlex settings:', error);
      setSaveFailed(true);
    }
  };
  return { saveFailed, guard };
}

type Edit = (hotkeys: ShortcutBinding[], accelerator: string | null) => ShortcutBinding[];

/**
 * The recorder's callbacks for one binding, the notes to show with it, and the keys the desktop
 * bound to it where it says (it may have bound others than the binding's). `edit` makes the new list
 * of bindings from the current one. `desktopRuns`: the desktop's own keyboard settings run this binding,
 * so that Parlex not taking its keys is no problem to note.
 */
export function useShortcutField(
  binding: ShortcutBinding | undefined,
  edit: Edit,
  guard: (change: () => void) => void,
  desktopRuns = false,
): {
  recorder: Pick<ShortcutRecorderProps, 'onChange' | 'onRecordingChange' | 'onRefusal'>;
  notes: string[];
  desktopKeys: string | null;
} {
  const { t } = useTranslation();
  const hotkeys = useSettingsStore((s) => s.hotkeys);
  const commands = useSettingsStore((s) => s.commands);
  const setHotkeysPaused = useSettingsStore((s) => s.setHotkeysPaused);
  const problems = useShortcutProblems((s) => s.problems);
  const outcomes = useShortcutProblems((s) => s.outcomes);
  const [refusal, setRefusal] = useState<RecorderRefusal | null>(null);
  // The binding whose keys the last recording took, kept with those keys: the note holds while the
  // binding still has them, and goes once they change in any other way (restored defaults, Clear).
  const [takenFrom, setTakenFrom] = useState<{ accelerator: string; text: string } | null>(null);

  const onChange = (accelerator: string | null) => {
    const { hotkeys: current, commands: currentCommands, setHotkeys } = useSettingsStore.getState();
    const holder = accelerator ? bindingHolding(current, accelerator, binding?.id ?? '') : undefined;
    guard(() => setHotkeys(edit(current, accelerator)));
    setTakenFrom(
      accelerator && holder
        ? {
            accelerator,
            text: t('shortcuts.takenFrom', { keys: formatAccelerator(accelerator), name: bindingName(holder, currentCommands, t) }),
          }
        : null,
    );
  };
  const onRecordingChange = (recording: boolean) => {
    if (recording) setTakenFrom(null);
    setHotkeysPaused(recording);
  };

  const notes: string[] = [];
  if (refusal) notes.push(t(`shortcuts.${refusal}`));
  if (takenFrom && binding?.accelerator === takenFrom.accelerator) notes.push(takenFrom.text);
  const problem = problemOf(problems, binding);
  const outcome = problem ? undefined : outcomeOf(outcomes, binding);
  if (problem && !(desktopRuns && problem.reason === 'unavailable')) notes.push(problemText(problem, hotkeys, commands, t));
  else if (binding && outcome?.failure) {
    notes.push(problemText({ accelerator: binding.accelerator, reason: outcome.failure }, hotkeys, commands, t));
  } else if (binding?.enabled && duplicateAccelerators(hotkeys).has(acceleratorIdentity(binding.accelerator))) {
    notes.push(t('shortcuts.conflict'));
  }
  // Said only where they are not the keys the row shows.
  const desktopKeys =
    binding && outcome && !outcome.failure && outcome.keys && !sameAccelerator(outcome.keys, binding.accelerator) ? outcome.keys : null;
  return { recorder: { onChange, onRecordingChange, onRefusal: setRefusal }, notes, desktopKeys };
}
