// The first-run welcome: the permissions the features need, each with a way to grant it, and the
// way on once the required ones are granted (or skipped for now) to the AI service step, and from
// there to the dashboard. Each step opens with the keyboard focus on its first control.
import { Check, ChevronRight } from 'lucide-react';
import { useRef, useState } from 'react';
import { useTranslation } from '../locales/i18n';
import { useSettingsStore } from '../store/useSettingsStore';
import { Button } from '../ui/Button';
import { useFirstFocus, useFocusRescue } from '../ui/focusRescue';
import { AiServiceStep } from './AiServiceStep';
import { DesktopNoteRow } from './DesktopNoteRow';
import { useDesktopFeatures } from './desktopFeatures';
import { desktopNotes, grantPermission, permissionEntries, requiredGranted, statusOf } from './permissionList';
import { ProductMark } from './ProductMark';

export function Onboarding() {
  const { t } = useTranslation();
  const permissions = useSettingsStore((s) => s.permissions);
  const features = useDesktopFeatures();
  const entries = permissionEntries(features);
  const [aiServiceStep, setAiServiceStep] = useState(false);
  const card = useRef<HTMLElement>(null);
  useFocusRescue(card);
  useFirstFocus(() => card.current?.querySelector<HTMLElement>('button:not(:disabled)'));
  const finish = () => {
    const { setOnboarded, setSurface } = useSettingsStore.getState();
    setSurface('idle');
    setOnboarded(true);
  };
  const next = () => setAiServiceStep(true);

  if (aiServiceStep) return <AiServiceStep onFinish={finish} />;

  return (
    <div className="flex h-full items-center justify-center p-6">
      <section
        ref={card}
        aria-label={t('onboarding.title')}
        className="max-h-full w-full max-w-lg overflow-y-auto rounded-2xl border border-border bg-card/95 p-6 text-card-foreground shadow-2xl backdrop-blur-xl"
      >
        <div className="mb-5 flex items-center gap-3">
          <ProductMark large />
          <div className="min-w-0">
            <h1 className="text-lg font-semibold tracking-tight">{t('onboarding.title')}</h1>
            <p className="text-xs leading-relaxed text-muted-foreground">{t('onboarding.subtitle')}</p>
          </div>
        </div>
        <ul className="space-y-2">
          {entries.map(({ kind, keys, required }) => {
            const status = statusOf(permissions, kind);
            const title = t(`${keys}.title`);
            return (
              <li key={kind} aria-label={title} className="flex items-center justify-between gap-4 rounded-lg border border-border p-3">
                <div className="min-w-0 space-y-1">
                  <div className="flex flex-wrap items-center gap-2">
                    <p className="text-sm font-medium">{title}</p>
                    <span className="rounded bg-muted px-1.5 py-0.5 text-[11px] font-medium uppercase tracking-wider text-muted-foreground">
                      {required ? t('onboarding.required') : t('onboarding.optional')}
                    </span>
                  </div>
                  <p className="text-xs text-muted-foreground">{t(`${keys}.why`)}</p>
                  {status !== 'granted' && <p className="text-[11px] leading-snug text-muted-foreground">{t(`${keys}.hint`)}</p>}
                </div>
                {status === 'granted' ? (
                  <span className="flex shrink-0 items-center gap-1.5 text-xs font-medium text-primary">
                    <Check size={14} aria-hidden />
                    {t('onboarding.granted')}
                  </span>
                ) : (
                  <Button variant="secondary" size="sm" onClick={() => void grantPermission(kind)}>
                    {t('onboarding.grant')}
                  </Button>
                )}
              </li>
            );
          })}
          {desktopNotes(features).map((keys) => (
            <DesktopNoteRow key={keys} keys={keys} compact />
          ))}
        </ul>
        <div className="mt-6 flex items-center justify-between gap-4">
          <Button variant="ghost" size="sm" onClick={next}>
            {t('onboarding.skipForNow')}
          </Button>
          <Button disabled={!requiredGranted(permissions, entries)} onClick={next}>
            {t('onboarding.getStarted')}
            <ChevronRight size={16} aria-hidden />
          </Button>
        </div>
      </section>
    </div>
  );
}
