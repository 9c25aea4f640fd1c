import { afterEach, describe, expect, test, vi } from 'vitest';
import type { UpdateOffer } from '../native/updates';
import { runUpdateFlow, type UpdateFlowDeps, type UpdateStage } from './updateFlow';

/** A fake update service and notifier that log every step in one list, in order. */
function fakeDeps(offer: UpdateOffer | null, failAt?: 'check' | 'download' | 'install' | 'restart') {
  const log: string[] = [];
  const step = (name: 'check' | 'download' | 'install' | 'restart', value?: unknown) => async () => {
    log.push(name);
    if (failAt === name) throw new Error(`${name} broke`);
    return value as never;
  };
  const deps: UpdateFlowDeps = {
    service: { check: step('check', offer), download: step('download'), install: step('install'), restart: step('restart') },
    t: (key, vars) => (vars ? `${key}(${vars.version})` : key),
    notify: async (title, body) => {
      log.push(`notify ${title} / ${body}`);
    },
    untilIdle: async () => {
      log.push('idle');
    },
  };
  return { deps, log };
}

const newer: UpdateOffer = { version: '0.2.0', packageManaged: false };

afterEach(() => vi.restoreAllMocks());

describe('the update flow', () => {
  test.each([
    ['up to date, manual', null, false, { kind: 'upToDate' }, ['check'], ['checking']],
    ['up to date, background: no notification', null, true, { kind: 'upToDate' }, ['check'], []],
    [
      'newer, manual: installs when idle, then restarts',
      newer,
      false,
      { kind: 'installed', version: '0.2.0' },
      ['check', 'download', 'idle', 'install', 'idle', 'restart'],
      ['checking', 'downloading', 'installing'],
    ],
    [
      'newer, background: tells before the download and after the install, never restarts',
      newer,
      true,
      { kind: 'installed', version: '0.2.0' },
      [
        'check',
        'notify updater.availableTitle / updater.available(0.2.0)',
        'download',
        'idle',
        'install',
        'notify updater.readyTitle / updater.restartToFinish',
      ],
      [],
    ],
    [
      'package-managed, manual: nothing downloaded',
      { version: '0.2.0', packageManaged: true },
      false,
      { kind: 'packageManaged', version: '0.2.0' },
      ['check'],
      ['checking'],
    ],
    [
      'package-managed, background: says to use the package manager',
      { version: '0.2.0', packageManaged: true },
      true,
      { kind: 'packageManaged', version: '0.2.0' },
      ['check', 'notify updater.availableTitle / updater.packageManaged(0.2.0)'],
      [],
    ],
  ])('%s', async (_name, offer, background, result, steps, stages) => {
    const { deps, log } = fakeDeps(offer as UpdateOffer | null);
    const seen: UpdateStage[] = [];
    const onStage = background ? undefined : (stage: UpdateStage) => seen.push(stage);
    expect(await runUpdateFlow({ background, onStage }, deps)).toEqual(result);
    expect(log).toEqual(steps);
    expect(seen).toEqual(stages);
  });

  test.each([
    ['check', false],
    ['download', false],
    ['install', false],
    ['restart', false],
    ['check', true],
    ['download', true],
    ['install', true],
  ] as const)('a failing %s ends the flow with its message (background: %s)', async (failAt, background) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { deps, log } = fakeDeps(newer, failAt);
    expect(await runUpdateFlow({ background }, deps)).toEqual({ kind: 'error', message: `${failAt} broke` });
    expect(log[log.length - 1]).toBe(failAt);
    expect(warn.mock.calls).toEqual(background ? [['Update check failed:', `${failAt} broke`]] : []);
  });

  test('installing waits for the user to be idle', async () => {
    const { deps, log } = fakeDeps(newer);
    let becomeIdle = () => {};
    deps.untilIdle = () => new Promise((resolve) => (becomeIdle = resolve));
    const flow = runUpdateFlow({ background: true }, deps);
    await vi.waitFor(() => expect(log).toContain('download'));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(log).not.toContain('install');
    becomeIdle();
    await flow;
    expect(log).toContain('install');
  });

  test('a flow asked for while another runs starts only once that one has ended', async () => {
    const first = fakeDeps(newer);
    let release = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    const download = first.deps.service.download;
    first.deps.service.download = async () => {
      await gate;
      await download();
    };
    const second = fakeDeps(null);
    const background = runUpdateFlow({ background: true }, first.deps);
    const manual = runUpdateFlow({ background: false }, second.deps);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(second.log).toEqual([]);
    release();
    await background;
    expect(await manual).toEqual({ kind: 'upToDate' });
    expect(second.log).toEqual(['check']);
  });
});
