// A small stand-in for onboarding: the welcome and a way on to the dashboard.
import { useTranslation } from '../locales/i18n';
import { useSettingsStore } from '../store/useSettingsStore';

export function OnboardingPlaceholder() {
  const { t } = useTranslation();
  const setOnboarded = useSettingsStore((s) => s.setOnboarded);
  return (
    <div className="flex h-full items-center justify-center p-6">
      <section className="w-full max-w-md rounded-2xl border border-white/10 bg-[hsl(240_8%_8%/0.95)] p-8 text-center text-[hsl(0_0%_96%)] shadow-2xl backdrop-blur-xl">
        <h1 className="text-xl font-semibold tracking-tight">{t('onboarding.title')}</h1>
        <p className="mt-2 text-sm leading-relaxed text-[hsl(240_5%_60%)]">{t('onboarding.subtitle')}</p>
        <button
          type="button"
          onClick={() => setOnboarded(true)}
          className="mt-6 inline-flex h-9 items-center rounded-full bg-[hsl(0_0%_98%)] px-5 text-sm font-medium text-[hsl(240_6%_10%)] transition-opacity hover:opacity-90 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-[hsl(240_5%_70%)]"
        >
          {t('onboarding.getStarted')}
        </button>
      </section>
    </div>
  );
}
