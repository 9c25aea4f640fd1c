import { configure } from '@testing-library/dom';
// What jsdom lacks and the interface kit's command list uses: size observation and scrolling an item into view.
class NoResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

globalThis.ResizeObserver ??= NoResizeObserver as unknown as typeof ResizeObserver;
Element.prototype.scrollIntoView ??= function scrollIntoView() {};

// Text queries find what the screen shows: lines kept for assistive technology alone (`sr-only`) are
// found by their role instead.
configure({ defaultIgnore: 'script, style, .sr-only' });
