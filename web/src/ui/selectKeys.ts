// The drop-down select's keyboard rules, apart from its view.

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
}

/** What a key on the closed or open select does: the list's next state, and a value to choose at once. */
export interface SelectKeyOutcome {
  open: boolean;
  choose?: string;
}

/**
 * The enabled option `step` places after (1) or before (-1) the current value, wrapping around at
 * both ends; from a value that is no option, the first or the last enabled one.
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

/**
 * The outcome of a key pressed on the select's button, or null for a key it leaves alone. Arrow
 * keys open a closed list without a change and step through an open one; Enter and Space open or
 * close it; Escape closes an open list (a closed one leaves Escape to the page).
 */
export function selectKeyOutcome(
  key: string,
  open: boolean,
  options: readonly SelectOption[],
  value: string,
): SelectKeyOutcome | null {
  switch (key) {
    case 'ArrowDown':
    case 'ArrowUp': {
      if (!open) return { open: true };
      const choose = steppedValue(options, value, key === 'ArrowDown' ? 1 : -1);
      return choose === undefined ? { open: true } : { open: true, choose };
    }
    case 'Enter':
    case ' ':
      return { open: !open };
    case 'Escape':
      return open ? { open: false } : null;
    default:
      return null;
  }
}
