// Keeps the keyboard focus from falling to the page's body when the focused control goes away: a
// removed word's button, a Delete whose command is gone, a button that gave its place to an undo
// bar, a control that became disabled. The control that now holds its place in the tab order gets
// the focus, or the last one where the list got shorter.
import { useEffect, useRef, type RefObject } from 'react';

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

/**
 * Puts the focus on `first()` when the view mounts, at its first frame on screen, and whenever the
 * window gets the focus while nothing in the page holds it: a view drawn before its window is shown
 * cannot take the focus yet.
 */
export function useFirstFocus(first: () => HTMLElement | null | undefined): void {
  const find = useRef(first);
  find.current = first;
  useEffect(() => {
    const focusFirst = () => {
      if (focusLost()) find.current()?.focus();
    };
    focusFirst();
    const frame = window.requestAnimationFrame?.(focusFirst);
    window.addEventListener('focus', focusFirst);
    return () => {
      if (frame !== undefined) window.cancelAnimationFrame(frame);
      window.removeEventListener('focus', focusFirst);
    };
  }, []);
}
