#!/usr/bin/env node
// Dictation timings with the real binary, a voice at the fake microphone and the fake AI backend
// answering at once. Prints medians over several dictations:
//   press → first captured sound (the first non-zero level the bar window receives)
//   release → text in the field, less the backend's own time
//   CPU of all Parlex processes (host and web engine) while listening
// Run inside the test session:  scripts/test-session run -- node scripts/bench/dictation.mjs
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';
import { speechLikeWav } from '../../tests/e2e/audio.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
const runs = Number(process.argv[2] ?? 5);
const holdMs = 2000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const ppid = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), Number(entry)]);
    } catch {}
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function cpuTicks(pids) {
  return pids.reduce((sum, pid) => {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return sum + Number(fields[11]) + Number(fields[12]);
    } catch {
      return sum;
    }
  }, 0);
}

const backend = await startFakeBackend({ port: testBackendPort });
const app = await Parlex.start({
  executable: testBackendBinary,
  env: { QTWEBENGINE_CHROMIUM_FLAGS: `--use-fake-device-for-media-stream --use-file-for-fake-audio-capture=${speechLikeWav(10)}` },
});
await app.firstShown();
await sleep(2000);
await app.bar.evaluate(async () => {
  window.__firstSound = null;
  const host = await window.__parlexHost;
  host.event.connect((name, payload) => {
    if (name === 'dictation-state' && window.__firstSound === null && JSON.parse(payload).level > 0) window.__firstSound = Date.now();
  });
});

const toSound = [];
const toText = [];
const cpu = [];
for (let i = 0; i < runs; i++) {
  backend.reset();
  backend.script([{ path: 'ai:transcribe', result: { text: `take ${i}` } }, { path: 'ai:complete', result: { text: `Take ${i}.` } }]);
  await app.bar.evaluate(() => { window.__firstSound = null; });
  const field = await gtkField();
  const pids = descendants(app.proc.pid);
  const pressedAt = Date.now();
  execFileSync('xdotool', ['keydown', 'ctrl+shift+space']);
  const ticksBefore = cpuTicks(pids);
  await sleep(holdMs);
  const listeningCpu = (cpuTicks(pids) - ticksBefore) / clockTicks / (holdMs / 1000);
  const releasedAt = Date.now();
  execFileSync('xdotool', ['keyup', 'space', 'shift', 'ctrl']);
  await waitFor(() => field.state().text === `Take ${i}.`, { interval: 2, timeout: 20000, what: 'text' });
  const arrivedAt = Date.now();
  field.stop();
  const firstSound = await app.bar.evaluate(() => window.__firstSound);
  if (process.env.BENCH_DETAIL) console.log(backend.requests().map((r) => `${r.path} +${r.receivedAt - releasedAt}..${r.answeredAt - releasedAt}`).join("  "), `text +${arrivedAt - releasedAt}`);
  const backendMs = backend.requests().reduce((sum, r) => sum + (r.answeredAt ?? r.receivedAt) - r.receivedAt, 0);
  toSound.push(firstSound - pressedAt);
  toText.push(arrivedAt - releasedAt - backendMs);
  cpu.push(listeningCpu * 100);
  await sleep(800);
}

console.log(`dictations: ${runs}, hold ${holdMs} ms`);
console.log(`press → first captured sound: median ${median(toSound)} ms  (${toSound.join(', ')})`);
console.log(`release → text in the field, less backend time: median ${median(toText)} ms  (${toText.join(', ')})`);
console.log(`CPU while listening, all Parlex processes: median ${median(cpu).toFixed(1)} % of one core  (${cpu.map((c) => c.toFixed(1)).join(', ')})`);
await app.stop();
await backend.close();
