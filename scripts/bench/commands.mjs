#!/usr/bin/env node
// Command timings with the real binary, a GTK field with a selection and the fake AI backend
// answering after 600 ms, once the progress pill is up, as a real backend does. Prints medians over
// several runs:
//   palette shortcut → palette on screen with the focus in its search field
//   Enter on a command → its request reaches the backend
//   answer sent by the backend → selection replaced in the field
// Run inside the test session:  scripts/test-session run -- node scripts/bench/commands.mjs [RUNS]
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const runs = Number(process.argv[2] ?? 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const key = (...keys) => desktop.pressKeys(keys, { clearModifiers: true });
const paletteOnScreen = () => desktop.parlexWindows().some((id) => { const w = desktop.geometry(id); return w.width === 760 && w.viewable; });

const backend = await startFakeBackend({ port: testBackendPort });
const app = await Parlex.start({ executable: testBackendBinary });
await app.setStoredSettings({ onboarded: true });
await app.firstShown();
await sleep(2000);
key('Escape');
await sleep(1000);

const paletteFocused = () =>
  app.main.evaluate(() => document.hasFocus() && Boolean(document.activeElement?.matches('[cmdk-input]')));

const toPalette = [];
const toRequest = [];
const toReplaced = [];
for (let i = 0; i < runs; i++) {
  backend.reset();
  backend.script({ path: 'ai:complete', result: { text: `fixed ${i}` }, delayMs: 600 });
  const field = await gtkField({ text: `text ${i} to fix`, select: [0, `text ${i} to fix`.length], title: 'bench target' });
  try {
    const pressedAt = Date.now();
    key('ctrl+shift+k');
    await waitFor(async () => paletteOnScreen() && (await paletteFocused()), { interval: 2, what: 'palette' });
    toPalette.push(Date.now() - pressedAt);
    await sleep(300);

    const enterAt = Date.now();
    key('Return');
    await waitFor(() => field.state().text === `fixed ${i}`, { interval: 2, timeout: 15000, what: 'replaced' });
    const replacedAt = Date.now();
    const [request] = backend.requests();
    toRequest.push(request.receivedAt - enterAt);
    toReplaced.push(replacedAt - request.answeredAt);
    await waitFor(() => desktop.parlexWindows().every((id) => desktop.geometry(id).width < 300), { what: 'presence bar' });
  } finally {
    field.stop();
  }
  await sleep(500);
}

console.log(`command runs: ${runs}`);
console.log(`palette shortcut → palette visible and focused: median ${median(toPalette)} ms  (${toPalette.join(', ')})`);
console.log(`Enter → request at the backend: median ${median(toRequest)} ms  (${toRequest.join(', ')})`);
console.log(`answer sent → selection replaced in the field: median ${median(toReplaced)} ms  (${toReplaced.join(', ')})`);
await app.stop();
await backend.close();
