// Keeps the keyboard focus from falling to the page's body when the focused control goes away: a
// removed word's button, a Delete whose command is gone, a button that gave its place to an undo
// bar, a control that became disabled. The control that now holds its place in the tab order gets
// the focus, or the last one where the list got shorter.
import { useEffect, type RefObject } from 'react';

const FOCUSABLE = [
  'button:not(:disabled)',
  'input:not(:disabled)',
  'textarea:not(:disabled)',
  'select:not(:disabled)',
  'a[href]',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

/** The controls that Tab reaches inside `root`, in document order. */
export function focusableControls(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].sort((a, b) =>
    a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1,
  );
}

function focusLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body;
}

/** Starts the rescue inside `root`; the returned function stops it. */
export function rescueFocusWithin(root: HTMLElement): () => void {
  let lost: { control: HTMLElement; index: number } | null = null;
  const onFocusIn = (event: FocusEvent) => {
    const control = event.target as HTMLElement;
    lost = { control, index: focusableControls(root).indexOf(control) };
  };
  const observer = new MutationObserver(() => {
    if (!lost || !focusLost()) return;
    const { control, index } = lost;
    if (control.isConnected && !control.matches(':disabled')) return;
    const controls = focusableControls(root);
    if (index < 0 || controls.length === 0) return;
    controls[Math.min(index, controls.length - 1)].focus();
  });
  root.addEventListener('focusin', onFocusIn);
  observer.observe(root, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled'] });
  return () => {
    observer.disconnect();
    root.removeEventListener('focusin', onFocusIn);
  };
}

export function useFocusRescue(root: RefObject<HTMLElement>): void {
  useEffect(() => (root.current ? rescueFocusWithin(root.current) : undefined), [root]);
}
