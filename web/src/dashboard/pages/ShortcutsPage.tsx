// Shortcuts: the dictation and palette bindings with their keys, each switched on or off.
import { Command, Mic, TriangleAlert, type LucideIcon } from 'lucide-react';
import { useTranslation } from '../../locales/i18n';
import { formatAccelerator } from '../../shortcuts/accelerator';
import { duplicateAccelerators, setBindingEnabled } from '../../shortcuts/bindingEdits';
import type { ShortcutAction } from '../../shortcuts/types';
import { useSettingsStore } from '../../store/useSettingsStore';
import { Badge } from '../../ui/Badge';
import { Switch } from '../../ui/Switch';

const ROWS: readonly { action: ShortcutAction; keys: string; icon: LucideIcon }[] = [
  { action: 'dictation_toggle', keys: 'shortcuts.dictationToggle', icon: Mic },
  { action: 'command_palette', keys: 'shortcuts.commandPalette', icon: Command },
];

export function ShortcutsPage() {
  const { t } = useTranslation();
  const hotkeys = useSettingsStore((s) => s.hotkeys);
  const setHotkeys = useSettingsStore((s) => s.setHotkeys);
  const duplicates = duplicateAccelerators(hotkeys);

  return (
    <div className="space-y-4">
      <p className="text-sm leading-relaxed text-muted-foreground">{t('shortcuts.intro')}</p>
      <ul className="space-y-2">
        {ROWS.map(({ action, keys, icon: Icon }) => {
          const binding = hotkeys.find((candidate) => candidate.action === action);
          if (!binding) return null;
          const title = t(`${keys}.title`);
          const enabled = Boolean(binding.enabled);
          return (
            <li key={action} className="flex items-center gap-4 rounded-lg border border-border p-4">
              <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-muted text-muted-foreground">
                <Icon size={16} aria-hidden />
              </span>
              <div className="min-w-0 flex-1 space-y-1">
                <p className="text-sm font-medium">{title}</p>
                <p className="text-xs text-muted-foreground">{t(`${keys}.desc`)}</p>
                {enabled && duplicates.has(binding.accelerator) && (
                  <p className="flex items-center gap-1.5 text-xs text-destructive">
                    <TriangleAlert size={12} aria-hidden />
                    {t('shortcuts.conflict')}
                  </p>
                )}
              </div>
              {binding.accelerator !== '' && <Badge className="text-xs">{formatAccelerator(binding.accelerator)}</Badge>}
              <Switch
                checked={enabled}
                aria-label={title}
                onCheckedChange={(on) => setHotkeys(setBindingEnabled(hotkeys, binding.id, on))}
              />
            </li>
          );
        })}
      </ul>
    </div>
  );
}
