// The line the palette shows when a command was chosen with no text selected. It lasts until the
// palette opens afresh or a run starts.
import { create } from 'zustand';

interface PaletteNotice {
  notice: string | null;
  setNotice(notice: string | null): void;
}

export const usePaletteNotice = create<PaletteNotice>((set) => ({
  notice: null,
  setNotice: (notice) => set({ notice }),
}));
