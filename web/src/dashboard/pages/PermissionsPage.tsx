// Permissions: what each feature needs on this desktop, whether it is there, a way to grant it, what
// the desktop does on its own, and the microphone test.
import { Check, TriangleAlert } from 'lucide-react';
import { useEffect } from 'react';
import { useTranslation } from '../../locales/i18n';
import { useSettingsStore } from '../../store/useSettingsStore';
import { Button } from '../../ui/Button';
import { DesktopNoteRow } from '../DesktopNoteRow';
import { useDesktopFeatures } from '../desktopFeatures';
import { MicTestPanel } from '../MicTestPanel';
import { desktopNotes, grantPermission, permissionEntries, refreshPermissions, statusOf } from '../permissionList';

export function PermissionsPage() {
  const { t } = useTranslation();
  const permissions = useSettingsStore((s) => s.permissions);
  const features = useDesktopFeatures();

  useEffect(() => refreshPermissions(), []);

  return (
    <div className="space-y-4">
      <p className="text-sm text-muted-foreground">{t('permissions.intro')}</p>
      <ul className="space-y-2">
        {permissionEntries(features).map(({ kind, keys }) => {
          const status = statusOf(permissions, kind);
          const title = t(`${keys}.title`);
          return (
            <li key={kind} aria-label={title} className="flex items-center justify-between gap-4 rounded-lg border border-border p-4">
              <div className="min-w-0 space-y-1">
                <p className="text-sm font-medium">{title}</p>
                <p className="text-xs text-muted-foreground">{t(`${keys}.why`)}</p>
                {status !== 'granted' && <p className="text-[11px] leading-snug text-muted-foreground">{t(`${keys}.hint`)}</p>}
              </div>
              {status === 'granted' ? (
                <span className="flex shrink-0 items-center gap-1.5 text-xs font-medium text-primary">
                  <Check size={14} aria-hidden />
                  {t('permissions.granted')}
                </span>
              ) : (
                <span className="flex shrink-0 items-center gap-2">
                  {status === 'denied' && (
                    <TriangleAlert size={14} role="img" aria-label={t('permissions.denied')} className="text-destructive" />
                  )}
                  <Button variant="secondary" size="sm" onClick={() => void grantPermission(kind)}>
                    {t('permissions.grant')}
                  </Button>
                </span>
              )}
            </li>
          );
        })}
        {desktopNotes(features).map((keys) => (
          <DesktopNoteRow key={keys} keys={keys} />
        ))}
      </ul>
      <MicTestPanel />
    </div>
  );
}
