// What the benchmarks read from /proc about a running Parlex, and how they print a series.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';

const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

/** `pid` and every process started under it (the web engine's zygotes, renderers and utility). */
export function descendants(pid) {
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

/** CPU seconds (user + system) spent so far by the processes. */
export function cpuSeconds(pids) {
  return pids.reduce((sum, pid) => {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return sum + (Number(fields[11]) + Number(fields[12])) / clockTicks;
    } catch {
      return sum;
    }
  }, 0);
}

/** CPU seconds spent so far by each thread of the processes, keyed "kind:pid thread-name". */
export function threadCpuSeconds(pids) {
  const threads = new Map();
  for (const pid of pids) {
    let tids = [];
    try {
      tids = readdirSync(`/proc/${pid}/task`);
    } catch {}
    for (const tid of tids) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const key = `${kindOf(pid)}:${pid} ${name}`;
        threads.set(key, (threads.get(key) ?? 0) + (Number(fields[11]) + Number(fields[12])) / clockTicks);
      } catch {}
    }
  }
  return threads;
}

/** "name a %, name b %…" for the threads that spent at least 0.5 % of one core between two readings. */
export function busiestThreads(before, after, seconds) {
  return [...after]
    .map(([key, spent]) => [key, ((spent - (before.get(key) ?? 0)) / seconds) * 100])
    .filter(([, percent]) => percent >= 0.5)
    .sort((a, b) => b[1] - a[1])
    .map(([key, percent]) => `${key} ${percent.toFixed(1)}`)
    .join(', ');
}

/** CPU of the processes over `ms`, in % of one core. */
export async function cpuPercentOver(pids, ms) {
  const before = cpuSeconds(pids);
  const started = performance.now();
  await new Promise((resolve) => setTimeout(resolve, ms));
  return ((cpuSeconds(pids) - before) / ((performance.now() - started) / 1000)) * 100;
}

/** The kind of a Parlex process: host, zygote, renderer, gpu-process, utility:<service>. */
export function kindOf(pid) {
  try {
    // The web engine rewrites its processes' titles into one line: arguments split on spaces too.
    const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
    const option = (name) => args.find((arg) => arg.startsWith(`--${name}=`))?.split('=')[1];
    const type = option('type');
    if (type === undefined) return 'host';
    return type === 'utility' ? `utility:${option('utility-sub-type')?.split('.').at(-1) ?? '?'}` : type;
  } catch {
    return 'gone';
  }
}

/** Proportional set size of one process in MiB, with its kind. */
export function pssOf(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return { pid, kind: kindOf(pid), mib: Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) / 1024 };
  } catch {
    return { pid, kind: 'gone', mib: 0 };
  }
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

/** "median X unit (min–max over N: a, b, c)". */
export function summary(values, unit, digits = 0) {
  const f = (v) => v.toFixed(digits);
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${f(median(values))} ${unit}  (spread ${f(sorted[0])}–${f(sorted.at(-1))} over ${values.length}: ${values.map(f).join(', ')})`;
}
