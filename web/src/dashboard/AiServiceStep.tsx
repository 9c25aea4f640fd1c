// Onboarding's last step: the AI service, as the Providers page shows it, with the way on once it is
// connected or past it for now.
import { ChevronRight } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../locales/i18n';
import { Button } from '../ui/Button';
import { useFocusRescue } from '../ui/focusRescue';
import { AiServiceStatus } from './AiServiceStatus';
import { ProductMark } from './ProductMark';

export function AiServiceStep({ onFinish }: { onFinish: () => void }) {
  const { t } = useTranslation();
  const [connected, setConnected] = useState(false);
  const card = useRef<HTMLElement>(null);
  useFocusRescue(card);

  // The button that led here is gone: the keyboard focus moves on with the step.
  useEffect(() => card.current?.focus(), []);

  return (
    <div className="flex h-full items-center justify-center p-6">
      <section
        ref={card}
        tabIndex={-1}
        aria-label={t('onboarding.aiServiceTitle')}
        className="max-h-full w-full max-w-lg overflow-y-auto rounded-2xl border border-border bg-card/95 p-6 text-card-foreground shadow-2xl outline-none backdrop-blur-xl"
      >
        <div className="mb-5 flex items-center gap-3">
          <ProductMark large />
          <div className="min-w-0">
            <h1 className="text-lg font-semibold tracking-tight">{t('onboarding.aiServiceTitle')}</h1>
            <p className="text-xs leading-relaxed text-muted-foreground">{t('onboarding.aiServiceSubtitle')}</p>
          </div>
        </div>
        <AiServiceStatus onStateChange={(state) => setConnected(state.kind === 'connected')} />
        <div className="mt-6 flex items-center justify-between gap-4">
          <Button variant="ghost" size="sm" onClick={onFinish}>
            {t('onboarding.skipStep')}
          </Button>
          <Button disabled={!connected} onClick={onFinish}>
            {t('onboarding.done')}
            <ChevronRight size={16} aria-hidden />
          </Button>
        </div>
      </section>
    </div>
  );
}
