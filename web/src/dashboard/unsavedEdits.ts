// Dashboard edits that are typed but not yet saved (a dictionary word not yet added, an editor
// not yet saved). Updates wait for them before replacing or restarting Parlex.
import { useEffect } from 'react';

const open = new Set<symbol>();

export function hasUnsavedEdits(): boolean {
  return open.size > 0;
}

/** Counts the calling view's edit as unsaved while `unsaved` is true and the view is shown. */
export function useUnsavedEdit(unsaved: boolean): void {
  useEffect(() => {
    if (!unsaved) return;
    const edit = Symbol('unsaved edit');
    open.add(edit);
    return () => {
      open.delete(edit);
    };
  }, [unsaved]);
}
