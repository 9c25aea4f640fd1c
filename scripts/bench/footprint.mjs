#!/usr/bin/env node
// Parlex at rest, with the real binary in the test session. Prints medians over several starts:
//   cold start → both pages drawn and the tray item registered
//   idle CPU of all Parlex processes, the dashboard collapsed to the presence bar, over 10 s once
//   the start-up's own work is over (from 20 s after the start)
//   idle memory: PSS summed over every Parlex process, and per kind of process
// Run inside the test session:  scripts/test-session run -- node scripts/bench/footprint.mjs [RUNS]
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, testBackendBinary, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { cpuPercentOver, descendants, median, pssOf, summary } from './measure.mjs';

// Another build to compare with (A/B runs on a shared machine): PARLEX_BENCH_BINARY=path.
const executable = process.env.PARLEX_BENCH_BINARY ?? testBackendBinary;
const runs = Number(process.argv[2] ?? 5);
const idleMs = 10000;
// The start's own delayed work (the update check 5 s in, the engine settling its new pages) is over
// by then: what is measured is what Parlex costs for the rest of the day.
const idleFromMs = 20000;
const home = mkdtempSync(join(tmpdir(), 'parlex-bench-home-'));

/** The tray items the session's tray host has seen registered, each with its time. */
const trayItems = () =>
  readFileSync(join(process.env.PARLEX_SESSION_DIR, 'desktop-events.jsonl'), 'utf8')
    .split('\n')
    .filter((line) => line.includes('"tray-item"'))
    .map((line) => JSON.parse(line));

/**
 * When a page was first drawn, in ms since the epoch: its first paint, or, for the bar page whose
 * window stays hidden while the dashboard is out, the end of its load (its script has run and
 * rendered). Null before then.
 */
const renderedAt = (page) =>
  page.evaluate(() => {
    const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-paint');
    const load = performance.getEntriesByType('navigation')[0]?.loadEventEnd;
    const at = paint?.startTime ?? (load > 0 ? load : null);
    return at === null ? null : performance.timeOrigin + at;
  });

// A first start makes the user's data folder: onboarded, as on every later day.
{
  const app = await Parlex.start({ executable, home });
  await app.setStoredSettings({ onboarded: true });
  await sleep(1000);
  await app.stop();
}

const startMs = [];
const idleCpu = [];
const idlePss = [];
const byKind = [];
for (let i = 0; i < runs; i++) {
  const trayItemsBefore = trayItems().length;
  const spawnedAt = Date.now();
  const app = await Parlex.start({ executable, home });
  try {
    const tray = await waitFor(() => trayItems()[trayItemsBefore], { what: 'tray item', timeout: 20000 });
    const mainDrawn = await waitFor(() => renderedAt(app.main), { what: 'main page drawn', interval: 20 });
    const barDrawn = await waitFor(() => renderedAt(app.bar), { what: 'bar page drawn', interval: 20 });
    startMs.push(Math.max(tray.at, mainDrawn, barDrawn) - spawnedAt);
    if (process.env.BENCH_DETAIL) console.log(`start ${i}: tray +${Math.round(tray.at - spawnedAt)}  main drawn +${Math.round(mainDrawn - spawnedAt)}  bar drawn +${Math.round(barDrawn - spawnedAt)}`);

    await sleep(1500);
    desktop.pressKeys('Escape', { clearModifiers: true });
    await waitFor(() => desktop.parlexWindows().length === 1, { what: 'dashboard collapsed to the presence bar' });
    await sleep(Math.max(0, spawnedAt + idleFromMs - Date.now()));
    // DevTools stays connected but idle: puppeteer sends nothing while no call is made.
    const pids = descendants(app.proc.pid);
    idleCpu.push(await cpuPercentOver(pids, idleMs));
    const processes = descendants(app.proc.pid).map(pssOf);
    idlePss.push(processes.reduce((sum, p) => sum + p.mib, 0));
    const kinds = {};
    for (const p of processes) kinds[p.kind] = (kinds[p.kind] ?? 0) + p.mib;
    byKind.push(kinds);
  } finally {
    await app.stop();
  }
}
rmSync(home, { recursive: true, force: true });

console.log(`starts: ${runs}`);
console.log(`cold start → both pages drawn and the tray item registered: ${summary(startMs, 'ms')}`);
console.log(`idle CPU, dashboard collapsed, all Parlex processes over ${idleMs / 1000} s from ${idleFromMs / 1000} s after the start: ${summary(idleCpu, '% of one core', 2)}`);
console.log(`idle memory, PSS summed over every Parlex process: ${summary(idlePss, 'MiB')}`);
const kinds = [...new Set(byKind.flatMap((k) => Object.keys(k)))];
console.log(`  by process (medians): ${kinds.map((k) => `${k} ${median(byKind.map((b) => b[k] ?? 0)).toFixed(0)}`).join(', ')} MiB`);
