import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, binary, waitFor } from './harness.mjs';

/** A display of its own, which a test may take away. */
async function privateDisplay() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  let number = '';
  server.stdio[3].on('data', (d) => (number += d));
  await waitFor(() => number.includes('\n'), { what: 'a private X server' });
  return { display: `:${number.trim()}`, server };
}

const leaveWith = {
  SIGTERM: (app) => app.proc.kill('SIGTERM'),
  SIGINT: (app) => app.proc.kill('SIGINT'),
  SIGHUP: (app) => app.proc.kill('SIGHUP'),
  'the X server going away': (_app, server) => server.kill('SIGKILL'),
};

test('SIGTERM, SIGINT, SIGHUP and a lost display quit cleanly with the stored settings flushed', async () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex-kept-'));
  try {
    for (const [way, code] of [['SIGTERM', 0], ['SIGINT', 0], ['SIGHUP', 1], ['the X server going away', 1]]) {
      const value = `before ${way}`;
      const { display, server } = await privateDisplay();
      const app = await Parlex.start({ home, env: { DISPLAY: display } });
      await waitFor(() => app.main.evaluate(() => localStorage.getItem('orvik-app-v1') !== null), { what: 'settings saved' });
      await app.main.evaluate((value) => localStorage.setItem('parlex-test-marker', value), value);
      // Once the other window sees the change, the engine holds it in its own store.
      await waitFor(async () => (await app.bar.evaluate(() => localStorage.getItem('parlex-test-marker'))) === value,
        { what: 'the change in the engine' });
      leaveWith[way](app, server);
      assert.deepEqual(await app.exited, { code, signal: null }, `${way}: ${app.log.split('\n').slice(-5).join('\n')}`);
      server.kill('SIGKILL');
      const again = await Parlex.start({ home });
      assert.equal(await again.main.evaluate(() => localStorage.getItem('parlex-test-marker')), value);
      await again.stop();
    }
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
});

test('a start that cannot be completed says so and exits non-zero', () => {
  const result = spawnSync(binary, [], {
    env: { ...process.env, XDG_DATA_HOME: '/proc/parlex-cannot-write-here', QTWEBENGINE_DISABLE_SANDBOX: '1' },
    encoding: 'utf8',
    timeout: 30000,
  });
  assert.notEqual(result.status, 0);
  assert.match(result.stderr, /^error while building Parlex application: /m);
});
