// Warning lines under a field or in a row: each with a small triangle, in the destructive text colour.
// They are read out as soon as they appear; the field they are about names them by `id`
// (`aria-describedby`), so they are read again with it.
import { TriangleAlert } from 'lucide-react';

export function Notes({ lines, testId, id }: { lines: readonly string[]; testId?: string; id?: string }) {
  if (lines.length === 0) return null;
  return (
    <div role="alert" id={id} data-testid={testId}>
      <ul className="space-y-1">
        {lines.map((line) => (
          <li key={line} className="flex items-start gap-1.5 text-xs leading-snug text-destructive-text">
            <TriangleAlert size={12} aria-hidden className="mt-px shrink-0" />
            <span className="min-w-0 break-words">{line}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

/** What a field says about its notes: which element describes it, and whether it is in error. */
export function describedByNotes(id: string, lines: readonly string[]) {
  return lines.length > 0 ? { 'aria-describedby': id, 'aria-invalid': true as const } : {};
}
