// What the last registration pass could not do, binding by binding, for the pages to show on the
// binding's own row.
import { create } from 'zustand';
import type { RegistrationRefusal } from '../native/globalShortcuts';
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

interface ProblemsState {
  problems: Readonly<Record<string, ShortcutProblem>>;
}

export const useShortcutProblems = create<ProblemsState>(() => ({ problems: {} }));

export function setShortcutProblems(problems: Record<string, ShortcutProblem>): void {
  useShortcutProblems.setState({ problems });
}

/** The problem of an enabled binding with the keys it has now; none otherwise. */
export function problemOf(
  problems: Readonly<Record<string, ShortcutProblem>>,
  binding: ShortcutBinding | undefined,
): ShortcutProblem | undefined {
  if (!binding || !binding.enabled || binding.accelerator === '') return undefined;
  const problem = problems[binding.id];
  return problem && problem.accelerator === binding.accelerator ? problem : undefined;
}
