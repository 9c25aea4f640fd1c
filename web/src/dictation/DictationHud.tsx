// The dictation pill: status disk, live level or working label, error text and its one button.
// Assistive technology hears each change of state (listening, transcribing, polishing) from a
// polite status line, and an error at once from an alert.

import { LoaderCircle, Mic, Sparkles } from 'lucide-react';
import { motion } from 'motion/react';
import { useLayoutEffect, useRef, type RefObject } from 'react';
import { useTranslation } from '../locales/i18n';
import type { DictationStage } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { showProvidersPage } from '../dashboard/showProviders';
import { dismissDictationError, retryShownFailure, toggleDictation } from './controller';
import { pointsAtProviders } from './setupHelp';
import { haloOpacity, haloScale, levelBarHeight, themeColor } from './hudLook';
import { GLIDE_FRAME_MS, glideEnded, glideTowards, glideValue, restingAt } from './levelGlide';

export interface DictationHudProps {
  level?: number;
  /** A null that is passed counts as a value; only a missing one falls back to the store. */
  error?: string | null;
  /** Whether the failure shown kept its recording, which "Try again" sends again. */
  retry?: boolean;
  stage?: DictationStage;
  compact?: boolean;
  onStop?: () => void;
  onDismiss?: () => void;
  onRetry?: () => void;
  /** For a failure the Providers page helps with: leaves the failure for that page. */
  onOpenProviders?: () => void;
}

const BAR_INDEXES = [0, 1, 2, 3, 4] as const;
const ENTRY = { duration: 0.16, ease: [0.16, 1, 0.3, 1] } as const;
// The pill sits on the bar window's transparent page: there is nothing behind it to blur.
const PILL_SHADOW = '0 12px 32px -8px rgba(0, 0, 0, 0.2), 0 4px 12px -4px rgba(0, 0, 0, 0.2)';

/**
 * Moves the halo and the level bars to each new level over 80 ms, linearly (levelGlide.ts), writing
 * their styles directly: the halo's scale follows the level, its opacity glides on its own between
 * its two values, and each bar's height follows the level.
 */
function useLevelGlide(
  level: number,
  listening: boolean,
  halo: RefObject<HTMLDivElement>,
  bars: RefObject<HTMLDivElement>,
): void {
  const glide = useRef({
    level: restingAt(level),
    opacity: restingAt(haloOpacity(level)),
    /** The display frame asked for while the glide runs, 0 when none. */
    frame: 0,
    drawnAt: 0,
    drawnOn: [null, null] as (Element | null)[],
  });

  useLayoutEffect(() => {
    const state = glide.current;
    const draw = (now: number) => {
      const shown = glideValue(state.level, now);
      if (halo.current) {
        halo.current.style.transform = `scale(${haloScale(shown)})`;
        halo.current.style.opacity = String(glideValue(state.opacity, now));
      }
      const barElements = bars.current?.children ?? [];
      for (let index = 0; index < barElements.length; index++) {
        (barElements[index] as HTMLElement).style.height = `${levelBarHeight(shown, index)}px`;
      }
      state.drawnAt = now;
      state.drawnOn = [halo.current, bars.current];
    };
    const ended = (now: number) => glideEnded(state.level, now) && glideEnded(state.opacity, now);
    const tick = (frameTime: number) => {
      state.frame = 0;
      const done = ended(frameTime);
      if (done || frameTime - state.drawnAt >= GLIDE_FRAME_MS) draw(frameTime);
      if (!done) state.frame = requestAnimationFrame(tick);
    };
    const now = performance.now();
    state.level = glideTowards(state.level, level, now);
    state.opacity = glideTowards(state.opacity, haloOpacity(level), now);
    // A glide that starts is drawn at once, and so are a halo and bars just shown; a running glide
    // takes the new level at its next frame.
    const fresh = state.drawnOn[0] !== halo.current || state.drawnOn[1] !== bars.current;
    if (state.frame === 0 || fresh) draw(now);
    if (state.frame === 0 && !ended(now)) state.frame = requestAnimationFrame(tick);
  }, [level, listening, halo, bars]);

  useLayoutEffect(
    () => () => {
      cancelAnimationFrame(glide.current.frame);
      glide.current.frame = 0;
    },
    [],
  );
}

function DictationStatusIcon({ stage, error }: { stage: DictationStage; error: string | null }) {
  const icon = { size: 14, color: themeColor('primary-foreground') };
  if (error !== null || stage === null) return <Mic {...icon} data-icon="mic" />;
  if (stage === 'polishing') {
    return (
      <motion.span
        className="flex"
        animate={{ opacity: [0.6, 1, 0.6], scale: [0.9, 1, 0.9] }}
        transition={{ duration: 1.4, repeat: Infinity, ease: 'easeInOut' }}
      >
        <Sparkles {...icon} data-icon="sparkles" />
      </motion.span>
    );
  }
  return (
    <motion.span
      className="flex"
      animate={{ rotate: 360 }}
      transition={{ duration: 1, repeat: Infinity, ease: 'linear' }}
    >
      <LoaderCircle {...icon} data-icon="loader" />
    </motion.span>
  );
}

function StatusDisk({
  stage,
  error,
  halo,
}: {
  stage: DictationStage;
  error: string | null;
  halo: RefObject<HTMLDivElement>;
}) {
  const listening = error === null && stage === null;
  return (
    <div className="relative h-7 w-7 shrink-0">
      {listening && (
        <div
          ref={halo}
          data-testid="dictation-halo"
          className="absolute inset-0 rounded-full"
          style={{ backgroundColor: themeColor('primary', 0.2), willChange: 'transform, opacity' }}
        />
      )}
      <div
        className="relative flex h-7 w-7 items-center justify-center rounded-full"
        style={{ backgroundColor: themeColor('primary') }}
      >
        <DictationStatusIcon stage={stage} error={error} />
      </div>
    </div>
  );
}

/** The bars' heights are the level glide's to write. */
function LevelBars({ bars }: { bars: RefObject<HTMLDivElement> }) {
  return (
    <div ref={bars} className="flex h-5 items-center gap-[3px] pr-1" data-testid="level-bars">
      {BAR_INDEXES.map((index) => (
        <span key={index} className="w-[3px] rounded-full" style={{ backgroundColor: themeColor('foreground', 0.6) }} />
      ))}
    </div>
  );
}

export function WorkingBars() {
  return (
    <div className="flex h-5 items-center gap-[3px]" data-testid="working-bars">
      {BAR_INDEXES.map((index) => (
        <motion.span
          key={index}
          className="w-[3px] rounded-full"
          style={{ backgroundColor: themeColor('foreground', 0.4), height: 5 }}
          animate={{ height: [5, 13, 5] }}
          transition={{ duration: 0.9, repeat: Infinity, ease: 'easeInOut', delay: index * 0.12 }}
        />
      ))}
    </div>
  );
}

function PillButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      className="h-7 shrink-0 rounded-full px-3 text-xs font-medium"
      style={{ backgroundColor: themeColor('primary'), color: themeColor('primary-foreground') }}
      onClick={onClick}
    >
      {label}
    </button>
  );
}

export function DictationHud(props: DictationHudProps) {
  const { t } = useTranslation();
  const storedLevel = useSettingsStore((state) => state.dictationLevel);
  const storedError = useSettingsStore((state) => state.dictationError);
  const storedStage = useSettingsStore((state) => state.dictationStage);
  const storedRetry = useSettingsStore((state) => state.dictationRetryId !== null);

  const level = props.level ?? storedLevel;
  const halo = useRef<HTMLDivElement>(null);
  const bars = useRef<HTMLDivElement>(null);
  const error = props.error !== undefined ? props.error : storedError;
  const stage = props.stage !== undefined ? props.stage : storedStage;
  const onStop = props.onStop ?? (() => void toggleDictation());
  const onDismiss = props.onDismiss ?? (() => void dismissDictationError());
  const retry = error !== null && (props.retry ?? storedRetry);
  const onRetry = props.onRetry ?? (() => void retryShownFailure());
  const onOpenProviders = props.onOpenProviders ?? (() => void dismissDictationError().then(showProvidersPage));
  const busy = stage !== null;
  useLevelGlide(level, error === null && !busy, halo, bars);
  const stageLabel = stage === 'polishing' ? t('dictation.polishing') : t('dictation.transcribing');
  // One status line for the whole life of the HUD, so that each change is read out; an error goes
  // to the alert instead.
  let announcement = '';
  if (error === null) announcement = busy ? stageLabel : t('dictation.listening');

  const container = props.compact
    ? 'flex h-full w-full items-center justify-center px-2'
    : 'flex h-full w-full items-end justify-center px-6 pb-10 pt-6';

  return (
    <div className={container}>
      <motion.div
        className="flex items-center gap-[10px] rounded-full border py-1.5 pl-1.5 pr-2.5"
        style={{
          borderColor: themeColor('border', 0.5),
          backgroundColor: themeColor('popover', 0.85),
          boxShadow: PILL_SHADOW,
        }}
        initial={{ opacity: 0, y: 8 }}
        animate={{ opacity: 1, y: 0 }}
        transition={ENTRY}
      >
        <p role="status" className="sr-only">
          {announcement}
        </p>
        <StatusDisk stage={stage} error={error} halo={halo} />
        {error !== null ? (
          <p
            role="alert"
            className="line-clamp-3 max-w-[280px] text-xs leading-snug"
            style={{ color: themeColor('destructive-text') }}
            title={error}
          >
            {error}
          </p>
        ) : busy ? (
          <div className="flex items-center gap-2 pr-1">
            <span aria-hidden className="text-xs font-medium" style={{ color: themeColor('muted-foreground') }}>
              {stageLabel}
            </span>
            <WorkingBars />
          </div>
        ) : (
          <LevelBars bars={bars} />
        )}
        {error !== null && pointsAtProviders(error) && (
          <PillButton label={t('common.openProviders')} onClick={onOpenProviders} />
        )}
        {retry && <PillButton label={t('dictation.tryAgain')} onClick={onRetry} />}
        {error !== null ? (
          <PillButton label={t('dictation.dismiss')} onClick={onDismiss} />
        ) : busy ? null : (
          <PillButton label={t('dictation.stopAndInsert')} onClick={onStop} />
        )}
      </motion.div>
    </div>
  );
}
