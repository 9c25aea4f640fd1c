// The progress pill of a command run at the bottom of the screen: what runs and what happens to its
// result, or the run's error with a Close button.
import { AlertCircle, Sparkles } from 'lucide-react';
import { motion } from 'motion/react';
import { showProvidersPage } from '../dashboard/showProviders';
import { WorkingBars } from '../dictation/DictationHud';
import { pointsAtProviders } from '../dictation/setupHelp';
import { useTranslation } from '../locales/i18n';
import { useSettingsStore } from '../store/useSettingsStore';
import { displayTextFor } from './builtinTexts';
import { closeCommandHud } from './commandRun';
import type { OutputMode } from './types';

const PHRASE_KEYS: Partial<Record<OutputMode, string>> = {
  replace: 'result.replacingSelection',
  insert: 'result.insertingResult',
  copy: 'result.copyingResult',
};

const PILL_EASE = [0.16, 1, 0.3, 1] as const;
const PILL_SHADOW = '0 12px 32px -8px rgba(0, 0, 0, 0.2), 0 4px 12px -4px rgba(0, 0, 0, 0.2)';

export function CommandHud() {
  const { t } = useTranslation();
  const run = useSettingsStore((s) => s.run);
  const ready = useSettingsStore((s) => s.commandHudReady);
  const closing = useSettingsStore((s) => s.commandHudClosing);
  if (!run) return null;
  const shown = ready && !closing;
  const error = run.error;

  return (
    <div className="flex h-full w-full items-center justify-center px-2">
      <motion.div
        role="status"
        aria-live="polite"
        data-testid="command-hud"
        className="flex max-w-full items-center gap-[10px] rounded-full border border-border/50 bg-popover/85 py-1.5 pl-1.5 pr-2.5 backdrop-blur-xl"
        style={{ boxShadow: PILL_SHADOW }}
        initial={false}
        animate={shown ? { opacity: 1, y: 0 } : { opacity: 0, y: 10 }}
        transition={{ duration: 0.22, ease: PILL_EASE }}
      >
        {error ? (
          <>
            <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-destructive/15">
              <AlertCircle size={15} className="text-destructive" aria-hidden />
            </span>
            <p className="min-w-0 truncate text-xs text-destructive-text" title={error}>
              {error}
            </p>
            {pointsAtProviders(error) && (
              <button
                type="button"
                onClick={() => void closeCommandHud().then(showProvidersPage)}
                className="h-7 shrink-0 rounded-full bg-secondary px-3 text-xs font-medium text-secondary-foreground"
              >
                {t('common.openProviders')}
              </button>
            )}
            <button
              type="button"
              onClick={() => void closeCommandHud()}
              className="h-7 shrink-0 rounded-full bg-primary px-3 text-xs font-medium text-primary-foreground"
            >
              {t('common.close')}
            </button>
          </>
        ) : (
          <>
            <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-primary">
              <motion.span
                className="flex"
                animate={{ opacity: [0.6, 1, 0.6], scale: [0.9, 1, 0.9] }}
                transition={{ duration: 1.4, repeat: Infinity, ease: 'easeInOut' }}
              >
                <Sparkles size={14} className="text-primary-foreground" aria-hidden />
              </motion.span>
            </span>
            <span className="min-w-0 truncate text-xs font-medium text-foreground">
              {displayTextFor(run.command, 'name', t)}
            </span>
            <span className="shrink-0 text-xs text-muted-foreground">
              {t(PHRASE_KEYS[run.command.outputMode] ?? 'result.processing')}
            </span>
            <WorkingBars />
          </>
        )}
      </motion.div>
    </div>
  );
}
