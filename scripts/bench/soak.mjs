#!/usr/bin/env node
// Dictation soak: many dictations in a row with the real binary, a voice at the fake microphone and
// the fake AI backend, alternating a success and one of the backend's faults. Prints the texts
// delivered, the microphone tracks still live at the end (goal 0), the dictations that did not come
// back to the resting presence bar (stuck, goal 0), and the resident memory of each Parlex process at
// the start, half-way and at the end (goal: the host grows by 10 MiB at most).
// Not part of the tests. Run it inside the test session after make native-with-test-backend:
//   scripts/test-session run -- node scripts/bench/soak.mjs [DICTATIONS]   (200)
// PARLEX_BENCH_BINARY=path soaks another build.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';
import { speechLikeWav } from '../../tests/e2e/audio.mjs';
import { descendants } from './measure.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const dictations = Number(process.argv[2] ?? 200);
const holdMs = 900;

// The backend's faults, taken in turn by the odd dictations.
const FAULTS = [
  ['function error', { error: 'Model unavailable' }],
  ['HTTP 500 page', { httpStatus: 500, body: '<html>500</html>' }],
  ['unreadable answer', { malformed: true }],
  ['dropped connection', { drop: true }],
  ['empty transcript', { result: { text: '  ' } }],
];

const resting = () => desktop.visibleSizes().join() === '168x18';

/** Each Parlex process by a stable name (host, then the web engine's by type), with its RSS in MiB. */
function memory(hostPid) {
  const sizes = new Map();
  for (const pid of descendants(hostPid)) {
    try {
      const rss = Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+)/m)[1]) / 1024;
      // The web engine rewrites its processes' command lines into one text.
      const line = readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ');
      const option = (name) => line.match(new RegExp(`--${name}=(\\S+)`))?.[1];
      const type = pid === hostPid ? 'host' : option('type') ?? (line.includes('--shared-files') ? 'utility' : 'engine');
      const base = option('renderer-client-id') ? `${type} ${option('renderer-client-id')}` : type;
      let name = base;
      for (let n = 2; sizes.has(name); n++) name = `${base} #${n}`;
      sizes.set(name, rss);
    } catch {}
  }
  return sizes;
}

const backend = await startFakeBackend({ port: testBackendPort });
const app = await Parlex.start({
  executable: process.env.PARLEX_BENCH_BINARY ?? testBackendBinary,
  env: { QTWEBENGINE_CHROMIUM_FLAGS: `--use-fake-device-for-media-stream --use-file-for-fake-audio-capture=${speechLikeWav(10)}` },
});
await app.firstShown();
await app.setStoredSettings({ onboarded: true });
// The reloaded page shows its first surface when it is ready, which may come after a first ask.
await waitFor(async () => resting() || (await app.call('present_presence_bar'), false), {
  what: 'presence bar',
  timeout: 20000,
  interval: 1000,
});
await sleep(2000);
// The microphone tracks the main page opens and stops, counted without holding on to them: a track
// kept alive here would keep its native audio buffers and show up as growth of the page's memory.
await app.main.evaluate(() => {
  window.__soakOpened = 0;
  window.__soakStopped = 0;
  const devices = navigator.mediaDevices;
  const open = devices.getUserMedia.bind(devices);
  devices.getUserMedia = async (constraints) => {
    const stream = await open(constraints);
    window.__soakOpened += stream.getTracks().length;
    return stream;
  };
  const stop = MediaStreamTrack.prototype.stop;
  MediaStreamTrack.prototype.stop = function () {
    if (this.readyState === 'live') window.__soakStopped += 1;
    return stop.call(this);
  };
});
const states = await app.recordEvents(app.bar, 'dictation-state');

// Each page's JavaScript heap in use right after a full collection: what it still holds, apart from
// what its renderer's resident memory keeps of garbage not yet collected.
const sessions = { main: await app.main.createCDPSession(), bar: await app.bar.createCDPSession() };
async function sample(label) {
  const heaps = {};
  for (const [page, session] of Object.entries(sessions)) {
    await session.send('HeapProfiler.collectGarbage');
    heaps[page] = (await session.send('Runtime.getHeapUsage')).usedSize / 1048576;
  }
  return [label, memory(app.proc.pid), heaps];
}
const samples = [await sample('start')];
let delivered = 0;
let faultsShown = 0;
const stuck = [];
const started = Date.now();
const field = await gtkField({ title: 'soak field' });
const fieldWindow = desktop.windowNamed('^soak field$');

for (let i = 1; i <= dictations; i++) {
  const success = i % 2 === 1;
  const [faultName, fault] = FAULTS[(i / 2 - 1) % FAULTS.length] ?? [];
  const what = success ? 'success' : faultName;
  backend.reset();
  if (success) {
    backend.script([{ path: 'ai:transcribe', result: { text: `take ${i}` } }, { path: 'ai:complete', result: { text: ` Take ${i}.` } }]);
  } else {
    backend.script([{ path: 'ai:transcribe', ...fault }]);
  }
  desktop.activate(fieldWindow);
  const before = (await states()).length;
  desktop.keyDown('ctrl+shift+space');
  try {
    await waitFor(() => desktop.visibleSizes().includes('440x64'), { what: 'dictation HUD', timeout: 10000 });
    await sleep(holdMs);
    desktop.keyUp('space', 'shift', 'ctrl');
    if (success) {
      await waitFor(() => field.state().text.endsWith(`Take ${i}.`), { what: `take ${i} typed`, timeout: 20000 });
      delivered++;
    } else {
      await waitFor(async () => (await states()).slice(before).some((s) => s?.error), { what: `${what} shown`, timeout: 20000 });
      faultsShown++;
      await app.call('emit_to', { target: 'main', event: 'dictation-dismiss' }, app.bar);
    }
    await waitFor(resting, { what: 'presence bar again', timeout: 15000 });
  } catch (error) {
    desktop.keyUp('space', 'shift', 'ctrl');
    stuck.push(`#${i} (${what}): ${error.message}`);
    await app.call('emit_to', { target: 'main', event: 'dictation-dismiss' }, app.bar).catch(() => {});
    await waitFor(resting, { what: 'presence bar after dismiss', timeout: 15000 }).catch(() => {});
  }
  if (i === Math.round(dictations / 2) || i === dictations) samples.push(await sample(String(i)));
  await sleep(250);
}

await sleep(1000);
const opened = await app.main.evaluate(() => window.__soakOpened);
const liveTracks = opened - (await app.main.evaluate(() => window.__soakStopped));
const minutes = ((Date.now() - started) / 60000).toFixed(1);

console.log(`dictations: ${dictations} in ${minutes} min (${Math.ceil(dictations / 2)} successes, ${Math.floor(dictations / 2)} faults: ${FAULTS.map(([n]) => n).join(', ')})`);
console.log(`texts delivered: ${delivered} of ${Math.ceil(dictations / 2)}; faults shown: ${faultsShown} of ${Math.floor(dictations / 2)}`);
console.log(`microphone tracks opened: ${opened}, still live at the end: ${liveTracks}`);
console.log(`stuck states: ${stuck.length}`);
for (const line of stuck) console.log(`  ${line}`);
console.log('resident memory (MiB):');
const names = [...new Set(samples.flatMap(([, sizes]) => [...sizes.keys()]))];
// Growth per dictation over the second half, once the first dictations' one-time costs are paid.
const halfway = Math.round(dictations / 2);
console.log(`  ${'process'.padEnd(24)}${samples.map(([label]) => label.padStart(9)).join('')}${'growth'.padStart(9)}${'per dictation, 2nd half'.padStart(25)}`);
for (const name of names) {
  const values = samples.map(([, sizes]) => sizes.get(name));
  const growth = values.at(-1) !== undefined && values[0] !== undefined ? (values.at(-1) - values[0]).toFixed(1) : '-';
  const [half, end] = [values.at(-2), values.at(-1)];
  const perDictation = samples.length === 3 && half !== undefined && end !== undefined ? ((end - half) / (dictations - halfway)).toFixed(3) : '-';
  console.log(`  ${name.padEnd(24)}${values.map((v) => (v === undefined ? '-' : v.toFixed(1)).padStart(9)).join('')}${growth.padStart(9)}${perDictation.padStart(25)}`);
}
console.log('JavaScript heap in use after a full collection (MiB):');
for (const page of Object.keys(sessions)) {
  const values = samples.map(([, , heaps]) => heaps[page]);
  console.log(`  ${`${page} page`.padEnd(24)}${values.map((v) => v.toFixed(1).padStart(9)).join('')}${(values.at(-1) - values[0]).toFixed(1).padStart(9)}`);
}
field.stop();
await app.stop();
await backend.close();
