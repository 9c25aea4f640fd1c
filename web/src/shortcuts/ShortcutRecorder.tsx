// The shortcut recorder: click it, press a key combination, and it becomes the new accelerator.
// While it records it has every key of the window to itself, and the caller releases the global
// shortcuts (`onRecordingChange`), so that a combination already bound can be pressed.
import { Keyboard, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { layoutKeys, type LayoutKey } from '../native/globalShortcuts';
import { cn } from '../ui/cn';
import { formatAccelerator } from './accelerator';
import { heldModifiers, recorderOutcome, type Modifier } from './recorderKeys';

/** Why a key pressed while recording did not complete it. */
export type RecorderRefusal = 'needsModifier' | 'shiftAlone';

export interface ShortcutRecorderProps {
  /** The current accelerator; empty for none. */
  value: string;
  /** A recorded accelerator, or null when the clear button is pressed. */
  onChange: (accelerator: string | null) => void;
  onRecordingChange: (recording: boolean) => void;
  /** The last key that could not complete the recording, null again when recording starts or ends. */
  onRefusal?: (refusal: RecorderRefusal | null) => void;
  disabled?: boolean;
  placeholder: string;
  recordLabel: string;
  recordingLabel: string;
  /** The clear button's tooltip, and its accessible name, which should hold the tooltip's words. */
  clearLabel: string;
  clearAriaLabel: string;
  /** What the recorder is for; its accessible name is this followed by the keys it shows. */
  'aria-label': string;
  'aria-describedby'?: string;
  'aria-invalid'?: boolean;
}

export function ShortcutRecorder({
  value,
  onChange,
  onRecordingChange,
  onRefusal,
  disabled = false,
  placeholder,
  recordLabel,
  recordingLabel,
  clearLabel,
  clearAriaLabel,
  'aria-label': label,
  ...described
}: ShortcutRecorderProps) {
  const [recording, setRecording] = useState(false);
  const [held, setHeld] = useState<Modifier[]>([]);
  const root = useRef<HTMLDivElement>(null);
  const recordButton = useRef<HTMLButtonElement>(null);
  // The latest callbacks, for the window listeners that live as long as one recording.
  const callbacks = useRef({ onChange, onRecordingChange, onRefusal });
  callbacks.current = { onChange, onRecordingChange, onRefusal };

  useEffect(() => {
    if (!recording) return;
    callbacks.current.onRecordingChange(true);
    callbacks.current.onRefusal?.(null);
    let layout: readonly LayoutKey[] = [];
    let completed = false;
    layoutKeys().then(
      (keys) => (layout = keys),
      (error) => console.warn('Keyboard layout unavailable:', error),
    );

    const stop = () => setRecording(false);
    const complete = (accelerator: string) => {
      completed = true;
      callbacks.current.onChange(accelerator);
      stop();
    };
    const swallow = (event: Event) => {
      event.preventDefault();
      event.stopImmediatePropagation();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      swallow(event);
      if (event.repeat || completed) return;
      if (event.key === 'Escape') {
        stop();
        return;
      }
      setHeld(heldModifiers(event));
      const outcome = recorderOutcome(event, layout);
      if (outcome.kind === 'accepted') complete(outcome.accelerator);
      else if (outcome.kind !== 'incomplete') callbacks.current.onRefusal?.(outcome.kind);
    };
    const onKeyUp = (event: KeyboardEvent) => {
      swallow(event);
      if (completed) return;
      setHeld(heldModifiers(event));
      const outcome = recorderOutcome(event, layout);
      if (outcome.kind === 'accepted') complete(outcome.accelerator);
    };
    const onPointerDown = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) stop();
    };

    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('keyup', onKeyUp, true);
    window.addEventListener('pointerdown', onPointerDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
      window.removeEventListener('keyup', onKeyUp, true);
      window.removeEventListener('pointerdown', onPointerDown, true);
      setHeld([]);
      callbacks.current.onRefusal?.(null);
      callbacks.current.onRecordingChange(false);
    };
  }, [recording]);

  useEffect(() => {
    if (disabled) setRecording(false);
  }, [disabled]);

  let shown: string;
  if (recording) shown = held.length > 0 ? `${formatAccelerator(held.join('+'))} …` : recordingLabel;
  else shown = value !== '' ? formatAccelerator(value) : placeholder;

  return (
    <div
      ref={root}
      className={cn(
        'relative flex h-9 w-full min-w-[11rem] items-center rounded-md border border-input transition-colors',
        recording && 'border-ring ring-2 ring-ring/40',
        disabled && 'pointer-events-none opacity-50',
      )}
    >
      <button
        ref={recordButton}
        type="button"
        aria-label={`${label} ${shown}`}
        aria-pressed={recording}
        {...described}
        title={recording ? undefined : recordLabel}
        disabled={disabled}
        onClick={() => setRecording((now) => !now)}
        className="flex h-full min-w-0 flex-1 items-center gap-2 rounded-md px-3 text-left text-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <Keyboard size={14} aria-hidden className="shrink-0 text-muted-foreground" />
        <span
          data-testid="recorder-keys"
          className={cn(
            'min-w-0 truncate',
            recording || value === '' ? 'text-muted-foreground' : 'font-mono text-xs',
          )}
        >
          {shown}
        </span>
      </button>
      {value !== '' && !recording && !disabled && (
        <button
          type="button"
          aria-label={clearAriaLabel}
          title={clearLabel}
          onPointerDown={(event) => {
            event.preventDefault();
            event.stopPropagation();
            onChange(null);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' || event.key === ' ') {
              event.preventDefault();
              onChange(null);
              // The clear button goes with the keys: the focus stays on the recorder.
              recordButton.current?.focus();
            }
          }}
          className="mr-1 flex h-6 w-6 shrink-0 items-center justify-center rounded text-muted-foreground hover:bg-accent hover:text-accent-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          <X size={12} aria-hidden />
        </button>
      )}
    </div>
  );
}
