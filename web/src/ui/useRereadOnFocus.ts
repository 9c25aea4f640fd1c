// A view of something the user can also change outside Parlex (a file, a service) reads it again
// whenever Parlex's window gets the focus back.
import { useEffect, type MutableRefObject } from 'react';

/**
 * Runs `reread` when the view mounts and each time the window gets the focus; `mounted` is true
 * while the view is mounted, so that an answer arriving after it has gone is dropped.
 */
export function useRereadOnFocus(reread: () => unknown, mounted: MutableRefObject<boolean>): void {
  useEffect(() => {
    mounted.current = true;
    const read = () => void reread();
    read();
    window.addEventListener('focus', read);
    return () => {
      mounted.current = false;
      window.removeEventListener('focus', read);
    };
  }, [reread, mounted]);
}
