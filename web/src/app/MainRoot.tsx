// The main window: its standing duties, the window fitted to the surface, the first show, the
// Escape key, and the view of the current surface while the window is out.
import { AnimatePresence, motion } from 'motion/react';
import { useEffect, type ComponentType } from 'react';
import { CommandHud } from '../commands/CommandHud';
import { CommandPalette } from '../commands/CommandPalette';
import { CommandResultView } from '../commands/CommandResultView';
import { Dashboard } from '../dashboard/Dashboard';
import { Onboarding } from '../dashboard/Onboarding';
import { syncWindowToSurface } from '../native/windows';
import type { Surface } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { keepsUnsavedText, onEscapeKey } from './escapeKey';
import { showFirstSurface } from './firstShow';
import { startMainDuties } from './mainDuties';
import { SurfaceCard } from './SurfaceCard';

/** The views drawn on the centred card, by surface. */
const CARD_VIEWS: Partial<Record<Surface, ComponentType>> = {
  idle: Dashboard,
  palette: CommandPalette,
  result: CommandResultView,
};

function MainSurfaces({ surface, expanded }: { surface: Surface; expanded: boolean }) {
  const CardView = expanded ? CARD_VIEWS[surface] : undefined;
  return (
    <>
      <AnimatePresence>
        {CardView && (
          <SurfaceCard key="card" surface={surface}>
            <CardView />
          </SurfaceCard>
        )}
      </AnimatePresence>
      <AnimatePresence>
        {expanded && surface === 'processing' && (
          <motion.div
            key="processing"
            className="fixed inset-0"
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.15 }}
          >
            <CommandHud />
          </motion.div>
        )}
      </AnimatePresence>
      <AnimatePresence>
        {expanded && surface === 'onboarding' && (
          <motion.div
            key="onboarding"
            className="fixed inset-0"
            initial={{ opacity: 0, scale: 0.98 }}
            animate={{ opacity: 1, scale: 1 }}
            exit={{ opacity: 0, scale: 0.98 }}
            transition={{ duration: 0.2, ease: [0.16, 1, 0.3, 1] }}
          >
            <Onboarding />
          </motion.div>
        )}
      </AnimatePresence>
    </>
  );
}

export function MainRoot() {
  const surface = useSettingsStore((s) => s.surface);
  const windowMode = useSettingsStore((s) => s.windowMode);
  const hydrated = useSettingsStore((s) => s.hydrated);
  const onboarded = useSettingsStore((s) => s.onboarded);

  useEffect(() => startMainDuties(), []);

  // The progress pill and the parked window of a dictation have shapes of their own: fitting the
  // window to the surface there would undo them (a dictation started from the open dashboard would
  // turn the parked window back into a full-size one).
  useEffect(() => {
    if (windowMode === 'expanded' && surface !== 'processing' && surface !== 'dictation') {
      void syncWindowToSurface(surface);
    }
  }, [surface, windowMode]);

  useEffect(() => {
    if (hydrated) void showFirstSurface();
  }, [hydrated, onboarded]);

  useEffect(() => {
    // A view that handles Escape itself (an open list, a shortcut recorder) prevents its default.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented && !keepsUnsavedText(event.target)) onEscapeKey();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  return <MainSurfaces surface={surface} expanded={windowMode === 'expanded'} />;
}
