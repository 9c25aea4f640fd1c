// What the last registration pass could not do, binding by binding, and what the desktop said of
// each accelerator afterwards, where it answers later (refused, or bound on which keys), for the
// pages to show on the binding's own row.
import { create } from 'zustand';
import { refusalOf, type RegistrationRefusal, type ShortcutOutcome } from '../native/globalShortcuts';
import type { ShortcutBinding } from './types';

/** A refusal of the host, or "duplicate": an earlier binding holds the same keys. */
export type ShortcutProblemReason = RegistrationRefusal | 'duplicate';

export interface ShortcutProblem {
  /** The accelerator the pass tried; a problem no longer applies once the binding has other keys. */
  accelerator: string;
  reason: ShortcutProblemReason;
  /** For a duplicate: the binding that holds the keys. */
  holderId?: string;
}

/** The desktop's later answer for a registered accelerator: why it did not bind it, or the keys it bound. */
export interface DesktopOutcome {
  failure: RegistrationRefusal | null;
  /** In the desktop's own words; null where it does not say. */
  keys: string | null;
}

interface ProblemsState {
  problems: Readonly<Record<string, ShortcutProblem>>;
  /** By accelerator, for those registered now. */
  outcomes: Readonly<Record<string, DesktopOutcome>>;
}

export const useShortcutProblems = create<ProblemsState>(() => ({ problems: {}, outcomes: {} }));

export function setShortcutProblems(problems: Record<string, ShortcutProblem>): void {
  useShortcutProblems.setState({ problems });
}

export function setShortcutOutcomes(answers: readonly ShortcutOutcome[]): void {
  const outcomes: Record<string, DesktopOutcome> = {};
  for (const { accelerator, failure, keys } of answers) {
    outcomes[accelerator] = { failure: failure === null ? null : refusalOf(failure), keys };
  }
  useShortcutProblems.setState({ outcomes });
}

const liveBinding = (binding: ShortcutBinding | undefined): binding is ShortcutBinding =>
  Boolean(binding && binding.enabled && binding.accelerator !== '');

/** The problem of an enabled binding with the keys it has now; none otherwise. */
export function problemOf(
  problems: Readonly<Record<string, ShortcutProblem>>,
  binding: ShortcutBinding | undefined,
): ShortcutProblem | undefined {
  if (!liveBinding(binding)) return undefined;
  const problem = problems[binding.id];
  return problem && problem.accelerator === binding.accelerator ? problem : undefined;
}

/** The desktop's answer for an enabled binding's keys; none otherwise, or while it has not answered. */
export function outcomeOf(
  outcomes: Readonly<Record<string, DesktopOutcome>>,
  binding: ShortcutBinding | undefined,
): DesktopOutcome | undefined {
  return liveBinding(binding) ? outcomes[binding.accelerator] : undefined;
}
