// A short text shown next to a control while the pointer rests on it or it has the keyboard focus.
// The bubble is drawn at the top of the page, so that no scrolling or clipped area cuts it off.
import { cloneElement, useCallback, useEffect, useId, useRef, useState, type ReactElement } from 'react';
import { createPortal } from 'react-dom';

const SHOW_DELAY_MS = 400;
const GAP_PX = 6;
const EDGE_PX = 8;

interface Spot {
  left: number;
  top: number;
}

export function Tooltip({ text, children }: { text: string; children: ReactElement }) {
  const id = useId();
  const trigger = useRef<HTMLElement | null>(null);
  const bubble = useRef<HTMLDivElement>(null);
  const timer = useRef<number>();
  const [spot, setSpot] = useState<Spot | null>(null);
  const [shown, setShown] = useState(false);

  const hide = useCallback(() => {
    window.clearTimeout(timer.current);
    setShown(false);
    setSpot(null);
  }, []);
  const show = useCallback((delay: number) => {
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setShown(true), delay);
  }, []);

  useEffect(() => () => window.clearTimeout(timer.current), []);

  // Below the control, centred and kept inside the page; above it where there is no room below.
  useEffect(() => {
    if (!shown || !trigger.current || !bubble.current) return;
    const around = trigger.current.getBoundingClientRect();
    const size = bubble.current.getBoundingClientRect();
    const below = around.bottom + GAP_PX;
    const top = below + size.height > window.innerHeight - EDGE_PX ? around.top - GAP_PX - size.height : below;
    const centred = around.left + around.width / 2 - size.width / 2;
    const left = Math.min(Math.max(EDGE_PX, centred), window.innerWidth - EDGE_PX - size.width);
    setSpot({ left, top });
  }, [shown]);

  const child = cloneElement(children, {
    ref: (node: HTMLElement | null) => {
      trigger.current = node;
    },
    'aria-describedby': shown ? id : undefined,
    onPointerEnter: () => show(SHOW_DELAY_MS),
    onPointerLeave: hide,
    onPointerDown: hide,
    onFocus: (event: FocusEvent) => {
      if ((event.target as HTMLElement).matches?.(':focus-visible')) show(0);
    },
    onBlur: hide,
  });

  return (
    <>
      {child}
      {shown &&
        createPortal(
          <div
            ref={bubble}
            id={id}
            role="tooltip"
            style={{ left: spot?.left ?? 0, top: spot?.top ?? 0, visibility: spot ? 'visible' : 'hidden' }}
            className="pointer-events-none fixed z-[100] line-clamp-3 max-w-xs break-words rounded-md border border-border bg-popover px-2 py-1 text-xs text-popover-foreground shadow-md"
          >
            {text}
          </div>,
          document.body,
        )}
    </>
  );
}
