// Commands: every command with its state and its shortcut.
import { displayTextFor, isBuiltinEdited } from '../../commands/builtinTexts';
import { useTranslation } from '../../locales/i18n';
import { formatAccelerator } from '../../shortcuts/accelerator';
import { findCommandBinding } from '../../shortcuts/bindingEdits';
import { useSettingsStore } from '../../store/useSettingsStore';
import { Badge } from '../../ui/Badge';

export function CommandsPage() {
  const { t } = useTranslation();
  const commands = useSettingsStore((s) => s.commands);
  const hotkeys = useSettingsStore((s) => s.hotkeys);

  return (
    <div className="space-y-4">
      <p className="text-sm leading-relaxed text-muted-foreground">{t('commands.simpleIntro')}</p>
      <ul className="space-y-2">
        {commands.map((command) => {
          const accelerator = findCommandBinding(hotkeys, command.id)?.accelerator ?? '';
          let state: string | null = null;
          if (!command.builtin) state = t('commands.customBadge');
          else if (isBuiltinEdited(command)) state = t('commands.editedBadge');
          return (
            <li key={command.id} className="flex items-center gap-2 rounded-lg border border-border px-4 py-3">
              <span className="min-w-0 truncate text-sm font-medium">{displayTextFor(command, 'name', (key) => t(key))}</span>
              {state && <Badge className="font-sans">{state}</Badge>}
              <span className="flex-1" />
              {accelerator !== '' && <Badge className="text-xs">{formatAccelerator(accelerator)}</Badge>}
            </li>
          );
        })}
      </ul>
    </div>
  );
}
