// Privacy: what Parlex watches (nothing), the dictation history, cloud sync, which does not exist
// yet and is shown as such, and whether Parlex starts at login.
import { useCallback, useRef, useState } from 'react';
import { useHistoryStore } from '../../history/useHistoryStore';
import { useTranslation } from '../../locales/i18n';
import { readStartAtLogin, writeStartAtLogin, type StartAtLogin } from '../../native/startAtLogin';
import { Badge } from '../../ui/Badge';
import { useRereadOnFocus } from '../../ui/useRereadOnFocus';
import { ToggleRow } from '../pageElements';

/**
 * The start-at-login switch shows the entry on disk: read when the page is shown and whenever the
 * window gets the focus back (the entry may have been changed by hand meanwhile), and read back
 * after every change.
 */
function StartAtLoginRow() {
  const { t } = useTranslation();
  const [entry, setEntry] = useState<StartAtLogin | null>(null);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const mounted = useRef(true);

  const reread = useCallback(async () => {
    try {
      const state = await readStartAtLogin();
      if (mounted.current) setEntry(state);
    } catch (error) {
      console.warn('readStartAtLogin failed:', error);
    }
  }, []);
  useRereadOnFocus(reread, mounted);

  const change = async (enabled: boolean) => {
    setBusy(true);
    setFailed(false);
    try {
      const state = await writeStartAtLogin(enabled);
      if (mounted.current) setEntry(state);
    } catch (error) {
      console.warn('writeStartAtLogin failed:', error);
      if (mounted.current) setFailed(true);
      await reread();
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const file = entry?.file ?? '';
  return (
    <div className="space-y-2">
      <ToggleRow
        title={t('privacy.startAtLogin')}
        description={t('privacy.startAtLoginDesc')}
        checked={entry?.enabled === true}
        onCheckedChange={(enabled) => void change(enabled)}
        disabled={entry === null}
        busy={busy}
      />
      {failed && (
        <p role="alert" className="text-xs text-destructive-text">
          {t('privacy.startAtLoginFailed', { file })}
        </p>
      )}
      {!failed && entry?.enabled === null && (
        <p role="alert" className="text-xs text-destructive-text">
          {t('privacy.startAtLoginUnreadable', { file })}
        </p>
      )}
    </div>
  );
}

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
      <StartAtLoginRow />
    </div>
  );
}
