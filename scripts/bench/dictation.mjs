#!/usr/bin/env node
// Dictation timings with the real binary, a voice at the fake microphone and the fake AI backend
// answering at once. Prints medians over several dictations:
//   press → first captured sound (the first non-zero level the bar window receives)
//   release → text in the field, less the backend's own time
//   CPU of all Parlex processes (host and web engine) while listening, and while the main page
//   only records with nothing else running (the floor), and their ratio
// Run inside the test session:  scripts/test-session run -- node scripts/bench/dictation.mjs
import { join } from 'node:path';
import { Parlex, testBackendBinary, testBackendPort, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { gtkField } from '../../tests/e2e/desktop.mjs';
import { speechLikeWav } from '../../tests/e2e/audio.mjs';
import { busiestThreads, cpuPercentOver, cpuSeconds, descendants, median, summary, threadCpuSeconds } from './measure.mjs';

const { startFakeBackend } = await import(join(root, 'tests', 'fixtures', 'fake-backend', 'server.mjs'));
// Another build to compare with (A/B runs on a shared machine): PARLEX_BENCH_BINARY=path.
const executable = process.env.PARLEX_BENCH_BINARY ?? testBackendBinary;
const runs = Number(process.argv[2] ?? 5);
const holdMs = 2000;

const backend = await startFakeBackend({ port: testBackendPort });
const app = await Parlex.start({
  executable,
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

// Where the press and the release go, from the main page's side: the first of each event the host
// sends it, each call to the host and its answer, the microphone asked for and granted, the live
// audio context made, the recording resampled, the requests to the backend. The page's own
// handlers run before these marks are taken.
await app.main.evaluate(async () => {
  const marks = (window.__pressMarks = {});
  const mark = (name) => (marks[name] ??= Date.now());
  const host = await window.__parlexHost;
  host.event.connect((name, payload) => mark(`event ${name}${name === 'global-shortcut' ? ` ${JSON.parse(payload).state}` : ''}`));
  const call = host.call.bind(host);
  const calls = new Map();
  host.call = (id, command, args) => {
    mark(`call ${command}`);
    calls.set(id, command);
    return call(id, command, args);
  };
  host.answered.connect((id) => calls.has(id) && mark(`answer ${calls.get(id)}`));
  const fetchFromPage = window.fetch.bind(window);
  window.fetch = (...args) => {
    mark('backend asked');
    return fetchFromPage(...args).then((response) => (mark('backend answered'), response));
  };
  const render = OfflineAudioContext.prototype.startRendering;
  OfflineAudioContext.prototype.startRendering = function () {
    mark('resampling');
    return render.call(this).then((buffer) => (mark('resampled'), buffer));
  };
  const getUserMedia = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
  navigator.mediaDevices.getUserMedia = (constraints) => {
    mark('microphone asked');
    return getUserMedia(constraints).then((stream) => (mark('microphone granted'), stream));
  };
  const LiveContext = window.AudioContext;
  window.AudioContext = class extends LiveContext {
    constructor(...args) {
      mark('audio context asked');
      super(...args);
      mark('audio context made');
    }
  };
  const resume = BaseAudioContext.prototype.resume ?? AudioContext.prototype.resume;
  LiveContext.prototype.resume = function () {
    mark('audio resume asked');
    return resume.call(this).then(() => mark('audio resumed'));
  };
  const readLevel = AnalyserNode.prototype.getByteTimeDomainData;
  AnalyserNode.prototype.getByteTimeDomainData = function (bytes) {
    readLevel.call(this, bytes);
    if (bytes.some((byte) => byte !== 128)) mark('first sound measured');
  };
});

const toSound = [];
const toText = [];
const cpu = [];
for (let i = 0; i < runs; i++) {
  backend.reset();
  backend.script([{ path: 'ai:transcribe', result: { text: `take ${i}` } }, { path: 'ai:complete', result: { text: `Take ${i}.` } }]);
  await app.bar.evaluate(() => { window.__firstSound = null; });
  await app.main.evaluate(() => { for (const name of Object.keys(window.__pressMarks)) delete window.__pressMarks[name]; });
  const field = await gtkField();
  const pids = descendants(app.proc.pid);
  // The driver sends its key events together just before it returns: the press and the release are
  // timed from its return.
  desktop.keyDown('ctrl+shift+space');
  const pressedAt = Date.now();
  const cpuBefore = cpuSeconds(pids);
  const threadsBefore = threadCpuSeconds(pids);
  await sleep(holdMs);
  const listeningCpu = (cpuSeconds(pids) - cpuBefore) / (holdMs / 1000);
  if (process.env.BENCH_DETAIL) {
    console.log(`listening CPU by thread (% of one core): ${busiestThreads(threadsBefore, threadCpuSeconds(pids), holdMs / 1000)}`);
  }
  desktop.keyUp('space', 'shift', 'ctrl');
  const releasedAt = Date.now();
  await waitFor(() => field.state().text === `Take ${i}.`, { interval: 2, timeout: 20000, what: 'text' });
  const arrivedAt = Date.now();
  field.stop();
  const firstSound = await app.bar.evaluate(() => window.__firstSound);
  if (process.env.BENCH_DETAIL) {
    const marks = Object.entries(await app.main.evaluate(() => window.__pressMarks)).sort((a, b) => a[1] - b[1]);
    const from = (marked, at) => marked.map(([name, t]) => `${name} +${t - at}`).join(', ');
    console.log(`press: ${from(marks.filter(([, at]) => at <= firstSound), pressedAt)}, first sound at the bar +${firstSound - pressedAt}`);
    console.log(`release: ${from(marks.filter(([, at]) => at >= releasedAt - 20), releasedAt)}, text in the field +${arrivedAt - releasedAt}`);
  }
  if (process.env.BENCH_DETAIL) console.log(backend.requests().map((r) => `${r.path} +${r.receivedAt - releasedAt}..${r.answeredAt - releasedAt}`).join("  "), `text +${arrivedAt - releasedAt}`);
  const backendMs = backend.requests().reduce((sum, r) => sum + (r.answeredAt ?? r.receivedAt) - r.receivedAt, 0);
  toSound.push(firstSound - pressedAt);
  toText.push(arrivedAt - releasedAt - backendMs);
  cpu.push(listeningCpu * 100);
  await sleep(800);
}

// The floor: the same processes while the main page only records (microphone, audio context and
// capture worklet, the batches kept in memory), with no level, no HUD and no dictation.
const floor = [];
for (let i = 0; i < runs; i++) {
  await app.main.evaluate(async () => {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    const context = new AudioContext();
    await context.audioWorklet.addModule('/capture-worklet.js');
    const node = new AudioWorkletNode(context, 'orvik-capture');
    const chunks = [];
    node.port.onmessage = (event) => chunks.push(event.data);
    context.createMediaStreamSource(stream).connect(node);
    node.connect(context.destination);
    window.__bareCapture = { stream, context, chunks };
  });
  floor.push(await cpuPercentOver(descendants(app.proc.pid), holdMs));
  await app.main.evaluate(async () => {
    const { stream, context } = window.__bareCapture;
    stream.getTracks().forEach((track) => track.stop());
    await context.close();
    window.__bareCapture = null;
  });
  await sleep(800);
}

console.log(`dictations: ${runs}, hold ${holdMs} ms`);
console.log(`press → first captured sound: ${summary(toSound, 'ms')}`);
console.log(`release → text in the field, less backend time: ${summary(toText, 'ms')}`);
console.log(`CPU while listening, all Parlex processes: ${summary(cpu, '% of one core', 1)}`);
console.log(`CPU while a bare page only records, all Parlex processes: ${summary(floor, '% of one core', 1)}`);
console.log(`listening CPU / bare capture CPU: ${(median(cpu) / median(floor)).toFixed(2)}`);
await app.stop();
await backend.close();
