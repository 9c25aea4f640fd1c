import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, binary, waitFor } from './harness.mjs';

test('SIGTERM and SIGINT quit cleanly with the stored settings flushed', async () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex-kept-'));
  try {
    for (const [signal, value] of [['SIGTERM', 'first'], ['SIGINT', 'second']]) {
      const app = await Parlex.start({ home });
      await waitFor(() => app.main.evaluate(() => localStorage.getItem('orvik-app-v1') !== null), { what: 'settings saved' });
      await app.main.evaluate((value) => localStorage.setItem('parlex-test-marker', value), value);
      app.proc.kill(signal);
      assert.deepEqual(await app.exited, { code: 0, signal: null });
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
