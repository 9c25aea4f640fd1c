// A small stand-in for the dashboard card: the product, one line about it, and the hide button.
import { AudioLines, X } from 'lucide-react';
import { useTranslation } from '../locales/i18n';
import { hideWindow } from '../native/windows';

export function DashboardPlaceholder() {
  const { t } = useTranslation();
  const hideLabel = t('app.hideToMenuBar');
  return (
    <section className="w-[26rem] text-[hsl(0_0%_96%)]">
      <header className="flex items-center justify-between border-b border-[hsl(240_5%_16%)] px-5 py-3.5">
        <div className="flex items-center gap-2.5">
          <span
            title={t('app.name')}
            className="flex h-8 w-8 items-center justify-center rounded-lg bg-[hsl(0_0%_98%)] text-[hsl(240_6%_10%)]"
          >
            <AudioLines size={16} aria-hidden />
          </span>
          <h1 className="text-sm font-semibold tracking-tight">{t('app.name')}</h1>
        </div>
        <button
          type="button"
          aria-label={hideLabel}
          title={hideLabel}
          onClick={() => void hideWindow()}
          className="flex h-8 w-8 items-center justify-center rounded-md text-[hsl(240_5%_60%)] transition-colors hover:bg-[hsl(240_5%_16%)] hover:text-[hsl(0_0%_96%)] focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-[hsl(240_5%_70%)]"
        >
          <X size={16} aria-hidden />
        </button>
      </header>
      <div className="space-y-1.5 px-5 py-6">
        <p className="text-base font-medium">{t('home.tagline')}</p>
        <p className="text-sm leading-relaxed text-[hsl(240_5%_60%)]">{t('home.menuBarBody')}</p>
      </div>
    </section>
  );
}
