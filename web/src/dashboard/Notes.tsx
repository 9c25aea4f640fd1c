// Warning lines under a field or in a row: each with a small triangle, in the destructive colour.
import { TriangleAlert } from 'lucide-react';

export function Notes({ lines, testId }: { lines: readonly string[]; testId?: string }) {
  if (lines.length === 0) return null;
  return (
    <ul className="space-y-1" data-testid={testId}>
      {lines.map((line) => (
        <li key={line} className="flex items-start gap-1.5 text-xs leading-snug text-destructive">
          <TriangleAlert size={12} aria-hidden className="mt-px shrink-0" />
          <span className="min-w-0 break-words">{line}</span>
        </li>
      ))}
    </ul>
  );
}
