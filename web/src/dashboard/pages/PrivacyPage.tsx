// Privacy: what Parlex watches (nothing), the dictation history, and cloud sync, which does not
// exist yet and is shown as such.
import { useHistoryStore } from '../../history/useHistoryStore';
import { useTranslation } from '../../locales/i18n';
import { Badge } from '../../ui/Badge';
import { ToggleRow } from '../pageElements';

export function PrivacyPage() {
  const { t } = useTranslation();
  const historyEnabled = useHistoryStore((s) => s.enabled);
  const setHistoryEnabled = useHistoryStore((s) => s.setEnabled);
  return (
    <div className="space-y-4">
      <p className="text-sm leading-relaxed text-muted-foreground">{t('privacy.description')}</p>
      <ToggleRow
        title={t('privacy.cloudSync')}
        description={t('privacy.cloudSyncDesc')}
        checked={false}
        onCheckedChange={() => undefined}
        disabled
        tag={<Badge className="font-sans">{t('privacy.unavailable')}</Badge>}
      />
      <ToggleRow
        title={t('privacy.history')}
        description={t('privacy.historyDesc')}
        checked={historyEnabled}
        onCheckedChange={setHistoryEnabled}
      />
    </div>
  );
}
