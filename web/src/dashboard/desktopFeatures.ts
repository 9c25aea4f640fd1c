// What this desktop allows, as the dashboard's pages show it: asked of the host when a page opens.
import { useEffect, useState } from 'react';
import { readDesktopFeatures, type DesktopFeatures } from '../native/desktopShortcuts';

/** This desktop's features, or null until the host has answered. */
export function useDesktopFeatures(): DesktopFeatures | null {
  const [features, setFeatures] = useState<DesktopFeatures | null>(null);
  useEffect(() => {
    let live = true;
    void readDesktopFeatures().then((answer) => {
      if (live) setFeatures(answer);
    });
    return () => {
      live = false;
    };
  }, []);
  return features;
}
