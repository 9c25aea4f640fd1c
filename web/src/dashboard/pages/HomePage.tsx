// Home: a welcome, how to use Parlex with the current shortcuts, the (not yet counted) statistics
// the recordings not sent yet and the recent dictations.
import { Command, Mic, type LucideIcon } from 'lucide-react';
import { useTranslation } from '../../locales/i18n';
import { formatAccelerator } from '../../shortcuts/accelerator';
import type { ShortcutAction, ShortcutBinding } from '../../shortcuts/types';
import { useSettingsStore } from '../../store/useSettingsStore';
import { Badge } from '../../ui/Badge';
import { DictationHistory } from '../DictationHistory';
import { PendingRecordings } from '../PendingRecordings';
import { SectionTitle } from '../pageElements';

/** The display form of the first enabled binding with the action's key, if any. */
export function shortcutBadge(hotkeys: readonly ShortcutBinding[], action: ShortcutAction): string | null {
  const binding = hotkeys.find((candidate) => candidate.action === action && candidate.enabled);
  return binding && binding.accelerator !== '' ? formatAccelerator(binding.accelerator) : null;
}

function HowToCard({ icon: Icon, title, badge, body }: { icon: LucideIcon; title: string; badge: string | null; body: string }) {
  return (
    <div className="rounded-lg border border-border bg-card p-4">
      <Icon size={18} aria-hidden className="mb-3 text-muted-foreground" />
      <div className="mb-1.5 flex flex-wrap items-center justify-between gap-x-2 gap-y-1">
        <h3 className="text-sm font-medium">{title}</h3>
        {badge && <Badge>{badge}</Badge>}
      </div>
      <p className="text-xs leading-relaxed text-muted-foreground">{body}</p>
    </div>
  );
}

function Statistic({ label }: { label: string }) {
  return (
    <div className="rounded-lg border border-border bg-card p-4">
      <p className="text-2xl font-semibold">—</p>
      <p className="mt-1 text-xs text-muted-foreground">{label}</p>
    </div>
  );
}

export function HomePage() {
  const { t } = useTranslation();
  const hotkeys = useSettingsStore((s) => s.hotkeys);
  return (
    <div className="space-y-8">
      <div>
        <h1 className="text-2xl font-semibold tracking-tight">{t('home.title')}</h1>
        <p className="mt-1 text-sm text-muted-foreground">{t('home.tagline')}</p>
      </div>
      <section>
        <SectionTitle>{t('home.howToUse')}</SectionTitle>
        <div className="grid grid-cols-3 gap-3">
          <HowToCard
            icon={Mic}
            title={t('home.dictateTitle')}
            badge={shortcutBadge(hotkeys, 'dictation_toggle')}
            body={t('home.dictateBody')}
          />
          <HowToCard
            icon={Command}
            title={t('home.commandsTitle')}
            badge={shortcutBadge(hotkeys, 'command_palette')}
            body={t('home.commandsBody')}
          />
          <HowToCard icon={Command} title={t('home.menuBarTitle')} badge={null} body={t('home.menuBarBody')} />
        </div>
      </section>
      <section>
        <SectionTitle>{t('home.dashboard')}</SectionTitle>
        <div className="grid grid-cols-2 gap-3">
          <Statistic label={t('home.statDictations')} />
          <Statistic label={t('home.statCommandsRun')} />
        </div>
        <p className="mt-3 text-xs text-muted-foreground">{t('home.statsComingSoon')}</p>
      </section>
      <PendingRecordings />
      <DictationHistory />
    </div>
  );
}
