// The command palette: a searchable list of the commands, run on the selection with Enter or a click.
// It is a dialog named after itself; a status line reads out the highlighted command as it changes,
// from the first one on, or that no command matches.
import { Command, defaultFilter, useCommandState } from 'cmdk';
import { Search, Settings, X } from 'lucide-react';
import { useTranslation } from '../locales/i18n';
import { hideWindow } from '../native/windows';
import { useSettingsStore } from '../store/useSettingsStore';
import { cn } from '../ui/cn';
import { commandDisplayName, displayTextFor } from './builtinTexts';
import { runCommand } from './commandRun';
import { CommandIcon } from './CommandIcon';
import { usePaletteNotice } from './paletteNotice';
import { acceleratorKeys } from '../shortcuts/accelerator';
import { commandShortcut } from './shortcutHints';
import type { CommandRecord } from './types';

/** Items match on their search text alone (the display name), never on their internal key. */
const matchSearchText = (_value: string, search: string, keywords?: string[]) =>
  defaultFilter(keywords?.[0] ?? '', search);

function ShortcutKeys({ accelerator }: { accelerator?: string }) {
  if (!accelerator) return null;
  return (
    <span className="ml-auto flex shrink-0 items-center gap-1" data-testid="shortcut-hint">
      {acceleratorKeys(accelerator).map((key, index) => (
        <kbd
          key={index}
          className="rounded-sm border border-border bg-muted px-1.5 py-0.5 font-sans text-[11px] leading-none text-muted-foreground"
        >
          {key}
        </kbd>
      ))}
    </span>
  );
}

const ITEM =
  'group flex cursor-pointer items-center gap-3 rounded-md px-3 py-2 text-sm outline-none data-[selected=true]:bg-accent data-[selected=true]:text-accent-foreground';

function CommandItem({ command, name, description }: { command: CommandRecord; name: string; description?: string }) {
  const accelerator = useSettingsStore((s) => commandShortcut(command, s.hotkeys));
  const run = () => {
    const current = useSettingsStore.getState().commands.find((candidate) => candidate.id === command.id);
    if (current) void runCommand(current);
  };
  return (
    <Command.Item value={command.id} keywords={[name]} onSelect={run} className={ITEM}>
      <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md border border-border bg-muted">
        <CommandIcon icon={command.icon} size={16} />
      </span>
      <span className="flex min-w-0 flex-col">
        <span className="truncate font-medium">{name}</span>
        {description && (
          // On the highlighted row's lighter background the muted grey is too faint to read.
          <span className="truncate text-xs text-muted-foreground group-data-[selected=true]:text-accent-foreground/80">{description}</span>
        )}
      </span>
      <ShortcutKeys accelerator={accelerator} />
    </Command.Item>
  );
}

/** The highlighted entry's name, or the empty-list text, for assistive technology. */
function HighlightAnnouncement({ names }: { names: ReadonlyMap<string, string> }) {
  const { t } = useTranslation();
  const value = useCommandState((state) => state.value);
  const count = useCommandState((state) => state.filtered.count);
  const text = count === 0 ? t('palette.empty') : (names.get(value) ?? '');
  return (
    <p role="status" className="sr-only">
      {text}
    </p>
  );
}

const GROUP =
  'px-2 pb-2 [&_[cmdk-group-heading]]:px-3 [&_[cmdk-group-heading]]:pb-1 [&_[cmdk-group-heading]]:pt-3 [&_[cmdk-group-heading]]:text-xs [&_[cmdk-group-heading]]:font-medium [&_[cmdk-group-heading]]:text-muted-foreground';

export function CommandPalette() {
  const { t } = useTranslation();
  const commands = useSettingsStore((s) => s.commands);
  const notice = usePaletteNotice((s) => s.notice);
  const builtins = commands.filter((command) => command.builtin);
  const customs = commands.filter((command) => !command.builtin);
  const names = new Map(commands.map((command) => [command.id, commandDisplayName(command, t)]));
  names.set('settings', t('palette.settingsAndPrivacy'));

  const openSettings = () => {
    const { setDashboardTab, setSurface } = useSettingsStore.getState();
    setDashboardTab('permissions');
    setSurface('idle');
  };

  return (
    <Command
      role="dialog"
      aria-label={t('shortcuts.commandPalette.title')}
      label={t('palette.searchLabel')}
      filter={matchSearchText}
      loop
      className="flex h-[calc(100vh-48px)] w-[calc(100vw-48px)] flex-col text-card-foreground"
      data-testid="command-palette"
    >
      <div className="flex items-center gap-2 border-b border-border px-4">
        <Search size={16} className="shrink-0 text-muted-foreground" aria-hidden />
        <Command.Input
          autoFocus
          placeholder={t('palette.searchPlaceholder')}
          className="h-14 flex-1 bg-transparent text-base outline-none placeholder:text-muted-foreground"
        />
        <button
          type="button"
          onClick={() => void hideWindow()}
          aria-label={t('app.hideToMenuBar')}
          title={t('app.hideToMenuBar')}
          className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-accent-foreground"
        >
          <X size={16} aria-hidden />
        </button>
      </div>
      {notice && (
        <p role="status" className="border-b border-border px-5 py-2.5 text-sm text-muted-foreground">
          {notice}
        </p>
      )}
      <Command.List className="min-h-0 flex-1 overflow-y-auto py-1">
        <Command.Empty className="px-5 py-10 text-center text-sm text-muted-foreground">{t('palette.empty')}</Command.Empty>
        <Command.Group heading={t('palette.builtin')} className={GROUP}>
          {builtins.map((command) => (
            <CommandItem
              key={command.id}
              command={command}
              name={commandDisplayName(command, t)}
              description={displayTextFor(command, 'description', t)}
            />
          ))}
        </Command.Group>
        {customs.length > 0 && (
          <Command.Group heading={t('palette.custom')} className={GROUP}>
            {customs.map((command) => (
              <CommandItem key={command.id} command={command} name={commandDisplayName(command, t)} />
            ))}
          </Command.Group>
        )}
        <Command.Group heading={t('palette.orvik')} className={cn(GROUP, 'pb-3')}>
          <Command.Item value="settings" keywords={['settings']} onSelect={openSettings} className={ITEM}>
            <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md border border-border bg-muted">
              <Settings size={16} aria-hidden />
            </span>
            <span className="font-medium">{t('palette.settingsAndPrivacy')}</span>
          </Command.Item>
        </Command.Group>
      </Command.List>
      <HighlightAnnouncement names={names} />
    </Command>
  );
}
