// The drop-down select's keyboard rules, apart from its view. The arrow keys move a highlight
// through the open list without changing the value; Enter or Space takes the highlighted option,
// and Escape closes the list leaving the value as it was.

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
}

/** What a key on the closed or open select does: the list's next state, its highlight, and a value to choose now. */
export interface SelectKeyOutcome {
  open: boolean;
  /** The option highlighted in the open list. */
  active?: string;
  choose?: string;
}

/**
 * The enabled option `step` places after (1) or before (-1) `value`, wrapping around at both ends;
 * from a value that is no option, the first or the last enabled one.
 */
export function steppedValue(options: readonly SelectOption[], value: string, step: 1 | -1): string | undefined {
  const count = options.length;
  const current = options.findIndex((option) => option.value === value);
  let index = current < 0 ? (step === 1 ? -1 : count) : current;
  for (let tried = 0; tried < count; tried += 1) {
    index = (index + step + count) % count;
    if (!options[index].disabled) return options[index].value === value ? undefined : options[index].value;
  }
  return undefined;
}

/** The option highlighted when the list opens: the current value, else the first enabled option. */
export function openingHighlight(options: readonly SelectOption[], value: string): string | undefined {
  const current = options.find((option) => option.value === value && !option.disabled);
  return current?.value ?? options.find((option) => !option.disabled)?.value;
}

/**
 * The outcome of a key pressed on the select's button, or null for a key it leaves alone. `active`
 * is the highlighted option of an open list.
 */
export function selectKeyOutcome(
  key: string,
  open: boolean,
  options: readonly SelectOption[],
  value: string,
  active: string | undefined,
): SelectKeyOutcome | null {
  const opening = (): SelectKeyOutcome => {
    const highlight = openingHighlight(options, value);
    return highlight === undefined ? { open: true } : { open: true, active: highlight };
  };
  switch (key) {
    case 'ArrowDown':
    case 'ArrowUp': {
      if (!open) return opening();
      const from = active ?? value;
      const next = steppedValue(options, from, key === 'ArrowDown' ? 1 : -1) ?? active;
      return next === undefined ? { open: true } : { open: true, active: next };
    }
    case 'Enter':
    case ' ': {
      if (!open) return opening();
      const taken = options.find((option) => option.value === active && !option.disabled);
      return taken && taken.value !== value ? { open: false, choose: taken.value } : { open: false };
    }
    case 'Escape':
      return open ? { open: false } : null;
    default:
      return null;
  }
}
