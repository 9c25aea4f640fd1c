// Pieces the dashboard pages share: section titles, labelled fields and toggle rows.
import { useId, type ReactNode } from 'react';
import { Switch } from '../ui/Switch';
import { cn } from '../ui/cn';

export function SectionTitle({ children, action }: { children: ReactNode; action?: ReactNode }) {
  return (
    <div className="mb-3 flex min-h-8 items-center justify-between gap-3">
      <h2 className="text-xs font-medium uppercase tracking-wider text-muted-foreground">{children}</h2>
      {action}
    </div>
  );
}

/** A small, muted label line above a control, and an optional hint below it. */
export function LabelledField({
  label,
  hint,
  htmlFor,
  children,
  className,
}: {
  label: string;
  hint?: string;
  htmlFor?: string;
  children: ReactNode;
  className?: string;
}) {
  return (
    <div className={cn('min-w-0 space-y-1.5', className)}>
      <label htmlFor={htmlFor} className="block text-xs font-medium text-muted-foreground">
        {label}
      </label>
      {children}
      {hint && <p className="text-[11px] leading-snug text-muted-foreground">{hint}</p>}
    </div>
  );
}

/** A bordered box with a title, a description and a switch on the right. */
export function ToggleRow({
  title,
  description,
  checked,
  onCheckedChange,
  disabled,
  busy,
  tag,
}: {
  title: string;
  description: string;
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  disabled?: boolean;
  /** The change is being made: the switch keeps the focus and takes no press meanwhile. */
  busy?: boolean;
  tag?: ReactNode;
}) {
  const descriptionId = useId();
  return (
    <div className="flex items-center justify-between gap-4 rounded-lg border border-border p-4">
      <div className="min-w-0 space-y-1">
        <div className="flex flex-wrap items-center gap-2">
          <p className={cn('text-sm font-medium', disabled && 'text-muted-foreground')}>{title}</p>
          {tag}
        </div>
        <p id={descriptionId} className="text-xs leading-relaxed text-muted-foreground">
          {description}
        </p>
      </div>
      <Switch
        checked={checked}
        onCheckedChange={onCheckedChange}
        disabled={disabled}
        busy={busy}
        aria-label={title}
        aria-describedby={descriptionId}
      />
    </div>
  );
}
