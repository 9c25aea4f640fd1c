// A row of the permission lists that says what this desktop does on its own (no status, no button).
import { Info } from 'lucide-react';
import { useTranslation } from '../locales/i18n';

export function DesktopNoteRow({ keys, compact = false }: { keys: string; compact?: boolean }) {
  const { t } = useTranslation();
  const title = t(`${keys}.title`);
  return (
    <li aria-label={title} className={`flex items-start gap-3 rounded-lg border border-border ${compact ? 'p-3' : 'p-4'}`}>
      <Info size={14} aria-hidden className="mt-0.5 shrink-0 text-muted-foreground" />
      <div className="min-w-0 space-y-1">
        <p className="text-sm font-medium">{title}</p>
        <p className="text-xs text-muted-foreground">{t(`${keys}.why`)}</p>
      </div>
    </li>
  );
}
