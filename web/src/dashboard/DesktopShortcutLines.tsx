// A binding's lines for the desktop's configuration file, where the user binds Parlex's keys there
// himself (Sway): the lines for the binding's keys with a copy button, the file they go in, and
// whether the file holds them already.
import { Check, Copy } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from '../locales/i18n';
import { writeClipboard } from '../native/clipboard';
import {
  readDesktopShortcut,
  readDesktopShortcutLines,
  type DesktopRun,
  type DesktopShortcutLines as Lines,
  type DesktopShortcutState,
} from '../native/desktopShortcuts';
import { Button } from '../ui/Button';
import { Notes } from './Notes';

const COPIED_SHOWN_MS = 2000;

export function DesktopShortcutLines({ run: { action, commandId }, accelerator }: { run: DesktopRun; accelerator: string }) {
  const { t } = useTranslation();
  // null until the host has said, or when it could not.
  const [lines, setLines] = useState<Lines | null>(null);
  const [state, setState] = useState<DesktopShortcutState | null>(null);
  const [copy, setCopy] = useState<'idle' | 'copied' | 'failed'>('idle');

  useEffect(() => {
    let live = true;
    setLines(null);
    setState(null);
    setCopy('idle');
    if (accelerator) {
      readDesktopShortcutLines({ action, commandId }, accelerator)
        .then((answer) => live && setLines(answer))
        .catch(() => live && setLines(null));
      readDesktopShortcut({ action, commandId }, accelerator)
        .then((answer) => live && setState(answer))
        .catch(() => live && setState(null));
    }
    return () => {
      live = false;
    };
  }, [action, commandId, accelerator]);

  useEffect(() => {
    if (copy !== 'copied') return;
    const reset = window.setTimeout(() => setCopy('idle'), COPIED_SHOWN_MS);
    return () => window.clearTimeout(reset);
  }, [copy]);

  const copyLines = () => {
    if (!lines) return;
    writeClipboard(lines.lines.join('\n') + '\n').then(
      () => setCopy('copied'),
      (error) => {
        console.warn('writeClipboard failed:', error);
        setCopy('failed');
      },
    );
  };

  if (!accelerator) {
    return <p className="pt-1 text-xs text-muted-foreground">{t('shortcuts.lines.noKeys')}</p>;
  }
  const status = state === 'added' ? t('shortcuts.lines.added') : state === 'otherKeys' ? t('shortcuts.lines.otherKeys') : null;
  return (
    <div className="space-y-2 pt-1" data-testid={`desktop-shortcut-${action}`}>
      {status && <p className="text-xs text-muted-foreground">{status}</p>}
      {lines && (
        <>
          <p className="text-xs text-muted-foreground">{t('shortcuts.lines.where', { file: lines.file })}</p>
          <pre className="overflow-x-auto whitespace-pre rounded-md border border-border bg-muted px-3 py-2 font-mono text-xs">
            {lines.lines.join('\n')}
          </pre>
          {copy === 'failed' && <Notes lines={[t('shortcuts.lines.copyFailed')]} />}
          <Button variant="secondary" size="sm" onClick={copyLines}>
            {copy === 'copied' ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
            {copy === 'copied' ? t('shortcuts.lines.copied') : t('shortcuts.lines.copy')}
          </Button>
        </>
      )}
    </div>
  );
}
