// About: the product, the version that runs, and the manual update check.
import { RefreshCw } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../../locales/i18n';
import { hostVersion } from '../../native/host';
import { Button } from '../../ui/Button';
import { cn } from '../../ui/cn';
import { runUpdateFlow, type UpdateResult, type UpdateStage } from '../../updates/updateFlow';
import { programUpdateDeps } from '../../updates/updateService';

type Status = { key: string; version?: string } | null;

const STAGE_KEYS: Record<UpdateStage, string> = {
  checking: 'updater.checking',
  downloading: 'updater.downloading',
  installing: 'updater.installing',
};

function statusOf(result: UpdateResult): Status {
  switch (result.kind) {
    case 'upToDate':
      return { key: 'updater.upToDate' };
    case 'installed':
      return { key: 'updater.restartToFinish' };
    case 'packageManaged':
      return { key: 'updater.packageManaged', version: result.version };
    case 'error':
      return { key: 'updater.error' };
  }
}

export function AboutPage() {
  const { t } = useTranslation();
  const [version, setVersion] = useState('—');
  const [checking, setChecking] = useState(false);
  const [status, setStatus] = useState<Status>(null);
  // The status lives as long as the page: a flow that ends after the page has gone sets nothing.
  const shown = useRef(true);

  useEffect(() => {
    shown.current = true;
    hostVersion()
      .then((answer) => {
        if (shown.current && typeof answer === 'string' && answer !== '') setVersion(answer);
      })
      .catch(() => undefined);
    return () => {
      shown.current = false;
    };
  }, []);

  const check = async () => {
    // The button stays focusable while it checks, so that the focus does not fall to the page.
    if (checking) return;
    setChecking(true);
    setStatus({ key: 'updater.checking' });
    const result = await runUpdateFlow(
      {
        background: false,
        onStage: (stage) => {
          if (shown.current) setStatus({ key: STAGE_KEYS[stage] });
        },
      },
      programUpdateDeps,
    );
    if (!shown.current) return;
    setChecking(false);
    setStatus(statusOf(result));
  };

  return (
    <div className="space-y-4">
      <p className="text-sm leading-relaxed text-muted-foreground">{t('updater.autoNote')}</p>
      <div className="flex items-center justify-between gap-4 rounded-lg border border-border p-4">
        <div>
          <p className="text-sm font-medium">{t('app.name')}</p>
          <p className="text-xs text-muted-foreground">
            {t('updater.currentVersion')}: <span className="selectable">{version}</span>
          </p>
        </div>
        <Button variant="outline" size="sm" aria-disabled={checking || undefined} onClick={() => void check()}>
          <RefreshCw size={14} aria-hidden className={cn(checking && 'animate-spin')} />
          {t('updater.checkNow')}
        </Button>
      </div>
      {status && (
        <p role="status" className="text-sm text-muted-foreground">
          {t(status.key, status.version === undefined ? undefined : { version: status.version })}
        </p>
      )}
    </div>
  );
}
