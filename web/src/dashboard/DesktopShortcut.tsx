// A binding's entry in the desktop's own keyboard settings, where the desktop runs Parlex on a key
// press instead of letting it take the key: whether the entry is there on the binding's keys, and
// the button that adds it (or moves it to these keys) or removes it.
import { Keyboard } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from '../locales/i18n';
import {
  addDesktopShortcut,
  readDesktopShortcut,
  removeDesktopShortcut,
  type DesktopRun,
  type DesktopShortcutState,
} from '../native/desktopShortcuts';
import { Button } from '../ui/Button';
import { Notes } from './Notes';

export function DesktopShortcut({ run, accelerator, name }: { run: DesktopRun; accelerator: string; name: string }) {
  const { action, commandId } = run;
  const { t } = useTranslation();
  // null until the host has said, or when it could not.
  const [state, setState] = useState<DesktopShortcutState | null>(null);
  const [failed, setFailed] = useState(false);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let live = true;
    setState(null);
    if (accelerator) {
      readDesktopShortcut({ action, commandId }, accelerator)
        .then((answer) => live && setState(answer))
        .catch(() => live && setState(null));
    }
    return () => {
      live = false;
    };
  }, [action, commandId, accelerator]);

  const change = (work: () => Promise<DesktopShortcutState>) => {
    setBusy(true);
    work()
      .then((answer) => {
        setState(answer);
        setFailed(false);
      })
      .catch(() => setFailed(true))
      .finally(() => setBusy(false));
  };
  const add = () => change(() => addDesktopShortcut(run, accelerator, t('shortcuts.desktop.entryName', { name })));
  const remove = () => change(async () => (await removeDesktopShortcut(run), 'absent'));

  const status = !accelerator
    ? t('shortcuts.desktop.noKeys')
    : state === 'added'
      ? t('shortcuts.desktop.added')
      : state === 'otherKeys'
        ? t('shortcuts.desktop.otherKeys')
        : null;
  return (
    <div className="space-y-2 pt-1" data-testid={`desktop-shortcut-${action}`}>
      {status && <p className="text-xs text-muted-foreground">{status}</p>}
      {failed && <Notes lines={[t('shortcuts.desktop.failed')]} />}
      <div className="flex flex-wrap gap-2">
        {accelerator && state !== 'added' && (
          <Button variant="secondary" size="sm" disabled={busy || state === null} onClick={add}>
            <Keyboard size={14} aria-hidden />
            {state === 'otherKeys' ? t('shortcuts.desktop.update') : t('shortcuts.desktop.add')}
          </Button>
        )}
        {state !== null && state !== 'absent' && (
          <Button variant="outline" size="sm" disabled={busy} onClick={remove}>
            {t('shortcuts.desktop.remove')}
          </Button>
        )}
      </div>
    </div>
  );
}
