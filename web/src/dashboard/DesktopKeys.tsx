// The keys the desktop bound to a shortcut, where it binds them itself and says which (the desktop
// portal, KDE's global shortcuts): they may be others than the ones recorded, which the user may have
// changed in the desktop's dialog.
import { useTranslation } from '../locales/i18n';

export function DesktopKeys({ keys }: { keys: string | null }) {
  const { t } = useTranslation();
  if (!keys) return null;
  return (
    <p className="text-xs text-muted-foreground" data-testid="desktop-keys">
      {t('shortcuts.desktopKeys', { keys })}
    </p>
  );
}
