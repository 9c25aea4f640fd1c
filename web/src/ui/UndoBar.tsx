// A line that says what was just done, with a button that takes it back. It comes up with the
// keyboard focus on that button: the control that did what it reports has gone.
import { useEffect, useRef } from 'react';
import { Button } from './Button';

export function UndoBar({ text, undoLabel, onUndo }: { text: string; undoLabel: string; onUndo: () => void }) {
  const undo = useRef<HTMLButtonElement>(null);
  useEffect(() => undo.current?.focus(), []);
  return (
    <div role="status" className="flex items-center justify-between gap-3 rounded-lg border border-border bg-muted px-4 py-2 text-sm">
      <span className="min-w-0 truncate">{text}</span>
      <Button ref={undo} variant="outline" size="sm" onClick={onUndo}>
        {undoLabel}
      </Button>
    </div>
  );
}
