// The dashboard card: a header (the window's drag handle) with the mark, the language selector and
// the hide button; the navigation column; and the selected page, which scrolls on its own. It opens
// with the keyboard focus on the current page's entry, and the focus never falls out of it.
import { X } from 'lucide-react';
import { useRef, type ComponentType, type PointerEvent } from 'react';
import { useTranslation } from '../locales/i18n';
import { hideWindow, startWindowDrag } from '../native/windows';
import type { DashboardTab } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { Button } from '../ui/Button';
import { Tooltip } from '../ui/Tooltip';
import { cn } from '../ui/cn';
import { useFirstFocus, useFocusRescue } from '../ui/focusRescue';
import { LanguageSelect } from './LanguageSelect';
import { NAVIGATION, knownTab } from './navigation';
import { ProductMark } from './ProductMark';
import { AboutPage } from './pages/AboutPage';
import { CommandsPage } from './pages/CommandsPage';
import { DictionaryPage } from './pages/DictionaryPage';
import { HomePage } from './pages/HomePage';
import { PermissionsPage } from './pages/PermissionsPage';
import { PrivacyPage } from './pages/PrivacyPage';
import { ProvidersPage } from './pages/ProvidersPage';
import { ShortcutsPage } from './pages/ShortcutsPage';

const PAGES: Record<DashboardTab, ComponentType> = {
  home: HomePage,
  permissions: PermissionsPage,
  providers: ProvidersPage,
  shortcuts: ShortcutsPage,
  commands: CommandsPage,
  dictionary: DictionaryPage,
  privacy: PrivacyPage,
  about: AboutPage,
};

function dragFromHeader(event: PointerEvent<HTMLElement>) {
  if (event.button !== 0) return;
  if ((event.target as Element).closest('button, input, [role="listbox"]')) return;
  void startWindowDrag();
}

export function Dashboard() {
  const { t } = useTranslation();
  const tab = knownTab(useSettingsStore((s) => s.dashboardTab));
  const setDashboardTab = useSettingsStore((s) => s.setDashboardTab);
  const Page = PAGES[tab];
  const hideLabel = t('app.hideToMenuBar');
  const root = useRef<HTMLElement>(null);
  useFocusRescue(root);
  useFirstFocus(() => root.current?.querySelector<HTMLElement>('nav [aria-current="page"]'));

  return (
    <section ref={root} aria-label={t('app.name')} className="flex h-[42rem] w-[58rem] flex-col text-card-foreground">
      <header
        onPointerDown={dragFromHeader}
        className="flex shrink-0 items-center justify-between border-b border-border px-5 py-3.5"
      >
        <ProductMark />
        <div className="flex items-center gap-2">
          <LanguageSelect />
          <Tooltip text={hideLabel}>
            <Button variant="ghost" size="icon" aria-label={hideLabel} onClick={() => void hideWindow()}>
              <X size={16} aria-hidden />
            </Button>
          </Tooltip>
        </div>
      </header>
      <div className="flex min-h-0 flex-1">
        <nav className="w-48 shrink-0 space-y-1 overflow-y-auto border-r border-border p-3">
          {NAVIGATION.map(({ tab: entry, labelKey, icon: Icon }) => {
            const current = entry === tab;
            return (
              <button
                key={entry}
                type="button"
                aria-current={current ? 'page' : undefined}
                onClick={() => setDashboardTab(entry)}
                className={cn(
                  'flex w-full items-center gap-2.5 rounded-md px-3 py-2 text-left text-sm transition-colors',
                  'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
                  current ? 'bg-accent font-medium text-foreground' : 'text-muted-foreground hover:bg-accent/50',
                )}
              >
                <Icon size={16} aria-hidden className="shrink-0" />
                <span className="min-w-0 truncate">{t(labelKey)}</span>
              </button>
            );
          })}
        </nav>
        {/* The page scrolls on its own: it takes one Tab stop, named after the page, so that the
            arrow keys scroll a page that has no control of its own. */}
        <main
          key={tab}
          tabIndex={0}
          aria-label={t(NAVIGATION.find((entry) => entry.tab === tab)!.labelKey)}
          className="min-w-0 flex-1 overflow-y-auto p-6 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-ring"
        >
          <Page />
        </main>
      </div>
    </section>
  );
}
