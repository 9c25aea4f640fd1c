// The microphone test panel at the bottom of the Permissions page.
import { CircleCheck, Mic, TriangleAlert } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../locales/i18n';
import { Button } from '../ui/Button';
import { IDLE_VIEW, MicTest, type MicTestView } from './micTest';

export function MicTestPanel() {
  const { t } = useTranslation();
  const [view, setView] = useState<MicTestView>(IDLE_VIEW);
  const test = useRef<MicTest | null>(null);

  useEffect(() => {
    const run = new MicTest(setView);
    test.current = run;
    return () => run.dispose();
  }, []);

  const testing = view.phase === 'testing';
  return (
    <section aria-label={t('micTest.title')} className="space-y-3 rounded-lg border border-border p-4">
      <div className="flex items-center justify-between gap-4">
        <div className="min-w-0">
          <p className="text-sm font-medium">{t('micTest.title')}</p>
          <p className="text-xs text-muted-foreground">{testing ? t('micTest.listeningHint') : t('micTest.idleHint')}</p>
        </div>
        <Button variant="secondary" size="sm" disabled={testing} onClick={() => void test.current?.start()}>
          {testing ? t('micTest.listening') : t('micTest.test')}
        </Button>
      </div>
      {testing && (
        <div className="flex items-center gap-3">
          <Mic size={14} aria-hidden className="shrink-0 text-muted-foreground" />
          <div
            role="meter"
            aria-label={t('micTest.title')}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(view.level * 100)}
            className="h-2 flex-1 overflow-hidden rounded-full bg-muted"
          >
            <div
              className="h-full rounded-full bg-primary transition-[width] duration-75 ease-linear"
              style={{ width: `${Math.round(view.level * 100)}%` }}
            />
          </div>
        </div>
      )}
      {view.phase === 'ok' && (
        <p role="status" className="flex items-center gap-2 text-xs text-primary">
          <CircleCheck size={14} aria-hidden className="shrink-0" />
          {t('micTest.ok')}
        </p>
      )}
      {(view.phase === 'silent' || view.phase === 'error') && (
        <p role="alert" className="flex items-center gap-2 text-xs text-destructive-text">
          <TriangleAlert size={14} aria-hidden className="shrink-0" />
          {view.phase === 'silent' ? t('micTest.silent') : t(view.errorKey ?? 'micTest.errorNoDevice')}
        </p>
      )}
    </section>
  );
}
