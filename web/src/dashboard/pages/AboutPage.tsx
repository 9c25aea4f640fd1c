// About: the product and the version that runs.
import { useEffect, useState } from 'react';
import { useTranslation } from '../../locales/i18n';
import { hostVersion } from '../../native/bridge';

export function AboutPage() {
  const { t } = useTranslation();
  const [version, setVersion] = useState('—');

  useEffect(() => {
    let current = true;
    hostVersion()
      .then((answer) => {
        if (current && typeof answer === 'string' && answer !== '') setVersion(answer);
      })
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, []);

  return (
    <div className="space-y-4">
      <div className="flex items-center justify-between gap-4 rounded-lg border border-border p-4">
        <div>
          <p className="text-sm font-medium">{t('app.name')}</p>
          <p className="text-xs text-muted-foreground">
            {t('updater.currentVersion')}: <span className="selectable">{version}</span>
          </p>
        </div>
      </div>
    </div>
  );
}
