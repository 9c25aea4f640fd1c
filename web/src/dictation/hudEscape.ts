// Escape dismisses the dictation HUD. The bar window never takes the keyboard focus (it must leave it
// with the application being dictated into), so Escape is taken system-wide while the HUD is up, and
// only then: it is let go as soon as the HUD collapses. A press taken this way never reaches the
// application under the HUD. When a binding of the user's own already holds Escape, the HUD neither
// takes it nor lets it go.
import { isRegistered, register, unregister } from '../native/globalShortcuts';

export const HUD_ESCAPE = 'Escape';

/** What Escape does while the HUD is up; null while it is down. */
let dismiss: (() => void) | null = null;
/** Whether the HUD holds Escape now. */
let held = false;
let settling: Promise<void> = Promise.resolve();

/** Brings the grab in line with the HUD, one step at a time. */
function settle(): Promise<void> {
  settling = settling
    .then(async () => {
      if (dismiss !== null && !held) {
        if (await isRegistered(HUD_ESCAPE)) return;
        await register(HUD_ESCAPE, (state) => {
          if (state === 'Pressed') dismiss?.();
        });
        held = true;
      } else if (dismiss === null && held) {
        held = false;
        await unregister(HUD_ESCAPE);
      }
    })
    .catch((error) => console.warn('Escape for the dictation HUD:', error));
  return settling;
}

/** The HUD is up: Escape runs `onEscape` until `releaseHudEscape`. */
export function holdHudEscape(onEscape: () => void): Promise<void> {
  dismiss = onEscape;
  return settle();
}

/** The HUD collapsed: Escape goes back to the applications. */
export function releaseHudEscape(): Promise<void> {
  dismiss = null;
  return settle();
}

/** Every shortcut was let go (a registration pass starts): the HUD no longer holds Escape. */
export function hudEscapeDropped(): void {
  held = false;
}

/** A registration pass has ended: Escape is taken again if the HUD is still up. */
export function retakeHudEscape(): Promise<void> {
  return settle();
}
