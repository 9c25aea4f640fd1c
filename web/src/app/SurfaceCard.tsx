// The centred card on which the main window draws its card surfaces: the card's size follows its
// content, and the surface's view cross-fades with a light blur when the surface changes.
import { AnimatePresence, motion } from 'motion/react';
import type { ReactNode } from 'react';
import type { Surface } from '../store/types';

const VIEW_SWAP_EASE = [0.16, 1, 0.3, 1] as const;
const VIEW_HIDDEN = { opacity: 0, filter: 'blur(4px)' };
const VIEW_SHOWN = { opacity: 1, filter: 'blur(0px)' };

export function SurfaceCard({ surface, children }: { surface: Surface; children: ReactNode }) {
  return (
    <motion.div
      className="fixed inset-0 flex items-center justify-center p-6"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={{ duration: 0.15 }}
    >
      <motion.div
        layout
        transition={{ layout: { type: 'spring', stiffness: 360, damping: 34 } }}
        className="max-h-full max-w-full overflow-hidden rounded-2xl border border-border bg-card/95 shadow-2xl backdrop-blur-xl"
      >
        <AnimatePresence mode="popLayout" initial={false}>
          <motion.div
            key={surface}
            initial={VIEW_HIDDEN}
            animate={VIEW_SHOWN}
            exit={VIEW_HIDDEN}
            transition={{ duration: 0.16, ease: VIEW_SWAP_EASE }}
          >
            {children}
          </motion.div>
        </AnimatePresence>
      </motion.div>
    </motion.div>
  );
}
