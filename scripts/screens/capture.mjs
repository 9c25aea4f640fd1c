// Captures a window of the test session's screen, with a margin around it, into a PNG file.
import { execFileSync } from 'node:child_process';

/** Saves the screen under `window` ({x, y, width, height}) with `margin` pixels around it to `file`. */
export function captureWindow(window, file, margin = 24) {
  execFileSync('/usr/bin/python3', ['-c', `
import gi, sys
gi.require_version('Gdk', '3.0')
from gi.repository import Gdk
root = Gdk.get_default_root_window()
x, y, w, h = (int(v) for v in sys.argv[1:5])
Gdk.pixbuf_get_from_window(root, x, y, w, h).savev(sys.argv[5], 'png', [], [])
`, String(Math.max(0, window.x - margin)), String(Math.max(0, window.y - margin)), String(window.width + 2 * margin), String(window.height + 2 * margin), file]);
  console.log(file);
}
