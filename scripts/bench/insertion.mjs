#!/usr/bin/env node
// Insertion into a GTK 3 entry with the real binary: from the page's insert_text call to the text
// in the field, through the accessibility bus ("auto") and through a paste ("clipboard"). On the
// GNOME Wayland test desktop the entry is a native Wayland client and the paste goes through the
// desktop portal (its consent, given once, is left out of the figures); on Sway it goes through
// Parlex's virtual keyboard and the data-control clipboard, on KDE through KWin's fake input and
// the data-control clipboard. Prints medians over RUNS.
// Run inside the test session:  scripts/test-session run [--wayland gnome|sway|kde] -- node scripts/bench/insertion.mjs [RUNS]
import { Parlex, waitFor } from '../../tests/e2e/harness.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';
import { onGnomeWayland } from '../../tests/e2e/gnome.mjs';
import { onKde } from '../../tests/e2e/kde.mjs';
import { onSway } from '../../tests/e2e/sway.mjs';

const runs = Number(process.argv[2] ?? 5);
const desktopName = onGnomeWayland() ? 'GNOME Wayland' : onSway() ? 'Sway' : onKde() ? 'KDE Wayland' : 'X11';
const wayland = desktopName !== 'X11';
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// On the Wayland desktop the session's runtime folder holds the compositor's sockets.
const app = await Parlex.start({ env: wayland ? { XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR } : {} });
const field = await gtkField({ env: wayland ? { GDK_BACKEND: 'wayland' } : {} });
try {
  // The first paste asks for the desktop's consent where it has one.
  await app.call('insert_text', { text: '.', strategy: 'clipboard' });
  await waitFor(() => field.state().text === '.', { what: 'the first paste', timeout: 30000 });
  for (const strategy of ['auto', 'clipboard']) {
    const times = [];
    for (let run = 0; run < runs; run++) {
      const before = field.state().text;
      const text = `[${strategy} ${run}]`;
      const start = performance.now();
      await app.call('insert_text', { text, strategy });
      await waitFor(() => field.state().text === before + text, { what: `${strategy} insertion ${run}`, interval: 2 });
      times.push(performance.now() - start);
    }
    console.log(`${desktopName} ${strategy.padEnd(9)} median ${median(times).toFixed(1)} ms ` +
      `(min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}, ${runs} runs)`);
  }
} finally {
  field.stop();
  await app.stop();
}
