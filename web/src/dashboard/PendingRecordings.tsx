// The recordings whose transcription failed, on Home above the recent dictations: each with its
// length, its time and application, "Try again" and "Discard". Nothing shows while none is kept.
import { LoaderCircle, Mic, RotateCcw, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { retryPendingRecording } from '../dictation/controller';
import { appNameOf } from '../history/historyStore';
import { usePendingRecordings, type PendingEntry } from '../history/pendingRecordings';
import { useHistoryStore } from '../history/useHistoryStore';
import { useTranslation } from '../locales/i18n';
import { Button } from '../ui/Button';
import { formatTime } from './DictationHistory';
import { SectionTitle } from './pageElements';

/** A recording's length as minutes and seconds, "0:42", "12:05". */
export function formatDuration(durationMs: number): string {
  const seconds = Math.max(1, Math.round(durationMs / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

function PendingRow({ entry }: { entry: PendingEntry }) {
  const { t, language } = useTranslation();
  const discard = usePendingRecordings((s) => s.discard);
  const [sending, setSending] = useState(false);
  const tryAgain = () => {
    setSending(true);
    void retryPendingRecording(entry.id).finally(() => setSending(false));
  };
  const app = appNameOf(entry.appIdentifier) || t('home.historyUnknownApp');
  return (
    <li className="flex items-center justify-between gap-4 px-4 py-3">
      <div className="flex min-w-0 items-center gap-3">
        <Mic size={16} aria-hidden className="shrink-0 text-muted-foreground" />
        <div className="min-w-0 space-y-1">
          <p className="text-sm">{t('home.pendingRecording', { duration: formatDuration(entry.durationMs) })}</p>
          <p className="truncate text-xs text-muted-foreground">
            <time dateTime={new Date(entry.keptAt).toISOString()}>{formatTime(entry.keptAt, language)}</time>
            <span aria-hidden> · </span>
            <span title={entry.appIdentifier || undefined}>{app}</span>
          </p>
        </div>
      </div>
      <div className="flex shrink-0 gap-1">
        <Button variant="ghost" size="sm" disabled={sending} onClick={tryAgain}>
          {sending ? <LoaderCircle size={14} aria-hidden className="animate-spin" /> : <RotateCcw size={14} aria-hidden />}
          {t('dictation.tryAgain')}
        </Button>
        <Button variant="ghost" size="sm" disabled={sending} onClick={() => void discard(entry.id)}>
          <Trash2 size={14} aria-hidden />
          {t('home.pendingDiscard')}
        </Button>
      </div>
    </li>
  );
}

export function PendingRecordings() {
  const { t } = useTranslation();
  const enabled = useHistoryStore((s) => s.enabled);
  const entries = usePendingRecordings((s) => s.entries);
  if (!enabled || entries.length === 0) return null;
  return (
    <section aria-label={t('home.pendingTitle')}>
      <SectionTitle>{t('home.pendingTitle')}</SectionTitle>
      <p className="mb-3 text-xs text-muted-foreground">{t('home.pendingHint')}</p>
      <ul className="divide-y divide-border rounded-lg border border-border">
        {entries.map((entry) => (
          <PendingRow key={entry.id} entry={entry} />
        ))}
      </ul>
    </section>
  );
}
