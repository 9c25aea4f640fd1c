// The slim pill the bar window shows when nothing else is out; a click brings the dashboard back.
import { useTranslation } from '../locales/i18n';
import { openMainDashboard } from '../native/windows';

export function PresenceBar() {
  const { t } = useTranslation();
  const label = t('app.showDuvOdada');
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={() => void openMainDashboard()}
      className="flex h-full w-full cursor-pointer items-center justify-center border-0 bg-transparent p-0 outline-none"
    >
      <span className="block h-[5px] w-[132px] rounded-full bg-neutral-700/95 shadow-[0_0_16px_rgba(0,0,0,0.55)]" />
    </button>
  );
}
