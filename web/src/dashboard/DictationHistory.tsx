// The recent dictations on Home, newest first, each with its time, its application and Copy.
import { Check, Copy } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { appNameOf, type DictationRecord } from '../history/historyStore';
import { useHistoryStore } from '../history/useHistoryStore';
import { useTranslation } from '../locales/i18n';
import { writeClipboard } from '../native/clipboard';
import { Button } from '../ui/Button';
import { SectionTitle } from './pageElements';

const COPIED_SHOWN_MS = 1500;

type CopyState = 'idle' | 'copied' | 'failed';

export function formatTime(at: number, language: string): string {
  const when = new Date(at);
  const sameDay = when.toDateString() === new Date().toDateString();
  return new Intl.DateTimeFormat(language, sameDay ? { timeStyle: 'short' } : { dateStyle: 'medium', timeStyle: 'short' }).format(when);
}

function HistoryEntry({ entry }: { entry: DictationRecord }) {
  const { t, language } = useTranslation();
  const [copy, setCopy] = useState<CopyState>('idle');
  const reset = useRef<number>();
  useEffect(() => () => window.clearTimeout(reset.current), []);

  const copyText = async () => {
    window.clearTimeout(reset.current);
    try {
      await writeClipboard(entry.text);
      setCopy('copied');
      reset.current = window.setTimeout(() => setCopy('idle'), COPIED_SHOWN_MS);
    } catch (error) {
      console.warn('writeClipboard failed:', error);
      setCopy('failed');
    }
  };

  const app = appNameOf(entry.appIdentifier) || t('home.historyUnknownApp');
  return (
    <li className="flex items-start justify-between gap-4 px-4 py-3">
      <div className="min-w-0 space-y-1">
        <p className="selectable line-clamp-3 whitespace-pre-wrap break-words text-sm">{entry.text}</p>
        <p className="truncate text-xs text-muted-foreground">
          <time dateTime={new Date(entry.at).toISOString()}>{formatTime(entry.at, language)}</time>
          <span aria-hidden> · </span>
          <span title={entry.appIdentifier || undefined}>{app}</span>
        </p>
        {copy === 'failed' && (
          <p role="alert" className="text-xs text-destructive-text">
            {t('home.historyCopyFailed')}
          </p>
        )}
      </div>
      <Button variant="ghost" size="sm" onClick={() => void copyText()}>
        {copy === 'copied' ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
        {copy === 'copied' ? t('home.historyCopied') : t('home.historyCopy')}
      </Button>
    </li>
  );
}

export function DictationHistory() {
  const { t } = useTranslation();
  const enabled = useHistoryStore((s) => s.enabled);
  const entries = useHistoryStore((s) => s.entries);
  const clear = useHistoryStore((s) => s.clear);

  let body;
  if (!enabled) {
    body = <p className="rounded-lg border border-dashed border-border p-4 text-xs text-muted-foreground">{t('home.historyOff')}</p>;
  } else if (entries.length === 0) {
    body = <p className="rounded-lg border border-dashed border-border p-4 text-xs text-muted-foreground">{t('home.historyEmpty')}</p>;
  } else {
    body = (
      <ul className="divide-y divide-border rounded-lg border border-border">
        {entries.map((entry) => (
          <HistoryEntry key={entry.id} entry={entry} />
        ))}
      </ul>
    );
  }

  return (
    <section aria-label={t('home.historyTitle')}>
      <SectionTitle
        action={
          enabled && entries.length > 0 ? (
            <Button variant="ghost" size="sm" onClick={clear}>
              {t('home.historyClear')}
            </Button>
          ) : undefined
        }
      >
        {t('home.historyTitle')}
      </SectionTitle>
      {body}
    </section>
  );
}
