// The drop-down select: a button showing the chosen option's label and a list that opens below it.
// The keyboard moves a highlight through the open list (announced as the active option); the value
// changes only when an option is taken with Enter, Space or a click.
import { Check, ChevronDown } from 'lucide-react';
import { AnimatePresence, motion } from 'motion/react';
import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from '../locales/i18n';
import { cn } from './cn';
import { openingHighlight, selectKeyOutcome, type SelectOption } from './selectKeys';

export type { SelectOption } from './selectKeys';

export interface SelectProps {
  value: string;
  options: readonly SelectOption[];
  onChange: (value: string) => void;
  /** Shown, muted, while the value is none of the options; "Select…" unless given. */
  placeholder?: string;
  disabled?: boolean;
  'aria-label'?: string;
  className?: string;
  /** `sm` is 2rem high, for headers. */
  size?: 'default' | 'sm';
}

export function Select({
  value,
  options,
  onChange,
  placeholder,
  disabled = false,
  className,
  size = 'default',
  ...props
}: SelectProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState<string | undefined>(undefined);
  const root = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const listId = useId();
  const selected = options.find((option) => option.value === value);
  const optionId = (index: number) => `${listId}-option-${index}`;
  const activeIndex = options.findIndex((option) => option.value === active);

  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', closeOutside, true);
    return () => document.removeEventListener('pointerdown', closeOutside, true);
  }, [open]);

  useEffect(() => {
    if (!open) return;
    list.current?.querySelector<HTMLElement>('[data-active="true"]')?.scrollIntoView?.({ block: 'nearest' });
  }, [open, active]);

  useEffect(() => {
    if (disabled) setOpen(false);
  }, [disabled]);

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (disabled) return;
    const outcome = selectKeyOutcome(event.key, open, options, value, active);
    if (!outcome) return;
    event.preventDefault();
    setOpen(outcome.open);
    setActive(outcome.open ? outcome.active : undefined);
    if (outcome.choose !== undefined) onChange(outcome.choose);
  };

  const choose = (option: SelectOption) => {
    if (option.disabled) return;
    onChange(option.value);
    setOpen(false);
    button.current?.focus();
  };

  return (
    <div
      ref={root}
      className={cn('relative', className)}
      onBlur={(event) => {
        if (!root.current?.contains(event.relatedTarget as Node | null)) setOpen(false);
      }}
    >
      <button
        ref={button}
        type="button"
        role="combobox"
        aria-label={props['aria-label']}
        aria-expanded={open}
        aria-haspopup="listbox"
        aria-controls={open ? listId : undefined}
        disabled={disabled}
        aria-activedescendant={open && activeIndex >= 0 ? optionId(activeIndex) : undefined}
        onClick={() => {
          setActive(open ? undefined : openingHighlight(options, value));
          setOpen(!open);
        }}
        onKeyDown={onKeyDown}
        className={cn(
          'flex w-full items-center justify-between gap-2 rounded-md border border-input bg-transparent px-3 text-left text-sm',
          size === 'sm' ? 'h-8' : 'h-9',
          'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:cursor-not-allowed disabled:opacity-50',
        )}
      >
        <span className={cn('min-w-0 truncate', !selected && 'text-muted-foreground')}>
          {selected ? selected.label : (placeholder ?? t('common.selectPlaceholder'))}
        </span>
        <ChevronDown
          size={16}
          aria-hidden
          className={cn('shrink-0 text-muted-foreground transition-transform duration-150', open && 'rotate-180')}
        />
      </button>
      <AnimatePresence>
        {open && (
          <motion.div
            ref={list}
            id={listId}
            role="listbox"
            aria-label={props['aria-label']}
            initial={{ opacity: 0, y: -4 }}
            animate={{ opacity: 1, y: 0 }}
            exit={{ opacity: 0, y: -4 }}
            transition={{ duration: 0.14 }}
            className="absolute left-0 right-0 top-full z-50 mt-1 max-h-60 overflow-y-auto rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg"
          >
            {options.map((option, index) => {
              const isSelected = option.value === value;
              const isActive = option.value === active;
              return (
                <button
                  key={option.value}
                  id={optionId(index)}
                  type="button"
                  role="option"
                  aria-selected={isSelected}
                  aria-disabled={option.disabled || undefined}
                  data-active={isActive || undefined}
                  tabIndex={-1}
                  onClick={() => choose(option)}
                  onPointerEnter={() => !option.disabled && setActive(option.value)}
                  className={cn(
                    'flex w-full items-center justify-between gap-2 rounded-sm px-2 py-1.5 text-left text-sm',
                    isSelected && 'font-medium',
                    isActive && 'bg-accent text-accent-foreground',
                    option.disabled && 'cursor-not-allowed opacity-40',
                  )}
                >
                  <span className="min-w-0 truncate">{option.label}</span>
                  {isSelected && <Check size={14} aria-hidden className="shrink-0" />}
                </button>
              );
            })}
          </motion.div>
        )}
      </AnimatePresence>
    </div>
  );
}
