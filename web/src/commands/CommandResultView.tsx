// The result of a command for review: the original beside the editable result, and what to do with it.
import { Check, Copy, RotateCcw, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { showProvidersPage } from '../dashboard/showProviders';
import { pointsAtProviders } from '../dictation/setupHelp';
import { useTranslation } from '../locales/i18n';
import { call } from '../native/host';
import { useSettingsStore } from '../store/useSettingsStore';
import { Button } from '../ui/Button';
import { cn } from '../ui/cn';
import { displayTextFor } from './builtinTexts';
import { applyInsert, applyReplace, closeResultView, rerun } from './commandRun';

/** How long "Copied" shows after a copy. */
export const COPIED_NOTE_MS = 1200;

function Badge({ tone, children }: { tone: 'muted' | 'destructive'; children: string }) {
  return (
    <span
      className={cn(
        'max-w-[220px] shrink-0 truncate rounded-full px-2 py-0.5 text-xs font-medium',
        tone === 'muted' ? 'bg-muted text-muted-foreground' : 'bg-destructive/15 text-destructive-text',
      )}
    >
      {children}
    </span>
  );
}

function useCopiedNote(): [boolean, () => void] {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(timer.current), []);
  const show = () => {
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_NOTE_MS);
  };
  return [copied, show];
}

const COLUMN_LABEL = 'text-xs font-medium uppercase tracking-wide text-muted-foreground';

export function CommandResultView() {
  const { t } = useTranslation();
  const run = useSettingsStore((s) => s.run);
  const [text, setText] = useState(run?.output ?? '');
  const [copied, showCopied] = useCopiedNote();

  // A new run or a new answer replaces what the text area holds; an error alone keeps the user's edits.
  useEffect(() => setText(run?.output ?? ''), [run?.command, run?.input, run?.output]);

  if (!run) return null;
  const { streaming, error } = run;
  const blocked = streaming || Boolean(error);
  // An answer that failed shows its message in the result column; a result that could not be
  // delivered keeps its text there and the message goes above it.
  const deliveryError = error && run.output !== error ? error : null;

  const copy = async () => {
    try {
      await call('write_clipboard', { text });
      showCopied();
    } catch (failure) {
      console.warn('Copying the command result failed:', failure);
    }
  };

  return (
    <div className="flex h-[calc(100vh-48px)] w-[calc(100vw-48px)] flex-col text-card-foreground" data-testid="command-result">
      <header className="flex items-center gap-3 border-b border-border px-5 py-3.5">
        <h2 className="min-w-0 truncate text-base font-semibold">{displayTextFor(run.command, 'name', t)}</h2>
        {run.appName && <Badge tone="muted">{run.appName}</Badge>}
        {streaming && !error && <span className="shrink-0 text-xs text-muted-foreground">{t('result.generating')}</span>}
        {error && <Badge tone="destructive">{t('result.error')}</Badge>}
        <button
          type="button"
          onClick={closeResultView}
          aria-label={t('common.close')}
          title={t('common.close')}
          className="ml-auto flex h-8 w-8 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-accent-foreground"
        >
          <X size={16} />
        </button>
      </header>
      {deliveryError && (
        <p role="alert" className="border-b border-border bg-destructive/10 px-5 py-2 text-sm text-destructive-text">
          {deliveryError}
        </p>
      )}

      <div className="grid min-h-0 flex-1 grid-cols-2 gap-4 p-5">
        <section className="flex min-h-0 flex-col gap-2">
          <h3 className={COLUMN_LABEL}>{t('result.original')}</h3>
          <div
            className="selectable min-h-0 flex-1 overflow-auto whitespace-pre-wrap break-words rounded-lg border border-border bg-muted/40 p-3 text-sm leading-relaxed text-muted-foreground"
            data-testid="result-original"
          >
            {run.input}
          </div>
        </section>
        <section className="flex min-h-0 flex-col gap-2">
          <h3 className={COLUMN_LABEL}>{t('result.result')}</h3>
          <textarea
            value={text}
            onChange={(event) => setText(event.target.value)}
            aria-label={t('result.result')}
            spellCheck={false}
            className={cn(
              'min-h-0 flex-1 resize-none rounded-lg border border-input bg-background/60 p-3 text-sm leading-relaxed outline-none focus-visible:ring-2 focus-visible:ring-ring',
              error && !deliveryError && 'text-destructive-text',
            )}
          />
        </section>
      </div>
      <footer className="flex items-center gap-2 border-t border-border px-5 py-3">
        <Button variant="outline" size="sm" disabled={streaming} onClick={() => void rerun(run)}>
          <RotateCcw size={14} aria-hidden />
          {t('result.rerun')}
        </Button>
        <Button variant="ghost" size="sm" onClick={() => void copy()}>
          {copied ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
          {copied ? t('result.copied') : t('result.copy')}
        </Button>
        {pointsAtProviders(error) && (
          <Button
            variant="secondary"
            size="sm"
            onClick={() => {
              closeResultView();
              void showProvidersPage();
            }}
          >
            {t('common.openProviders')}
          </Button>
        )}
        <div className="ml-auto flex items-center gap-2">
          <Button variant="secondary" size="sm" disabled={blocked} onClick={() => void applyInsert(text)}>
            {t('commands.outputInsert')}
          </Button>
          <Button size="sm" disabled={blocked} onClick={() => void applyReplace(text)}>
            {t('result.replaceSelection')}
          </Button>
        </div>
      </footer>
    </div>
  );
}
