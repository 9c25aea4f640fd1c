// Parlex's mark: sound waves on a light rounded square.
import { AudioLines } from 'lucide-react';
import { useTranslation } from '../locales/i18n';
import { cn } from '../ui/cn';

export function ProductMark({ large = false }: { large?: boolean }) {
  const { t } = useTranslation();
  return (
    <span
      role="img"
      aria-label={t('app.name')}
      title={t('app.name')}
      className={cn(
        'flex shrink-0 items-center justify-center rounded-lg bg-primary text-primary-foreground',
        large ? 'h-10 w-10' : 'h-8 w-8',
      )}
    >
      <AudioLines size={large ? 20 : 16} aria-hidden />
    </span>
  );
}
