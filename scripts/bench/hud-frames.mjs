#!/usr/bin/env node
// Screenshots of the dictation HUD while a voice plays at the fake microphone, to look at how the
// live level moves: DIR/hud-NN.png, one every 70 ms over a second.
// Run inside the test session:  scripts/test-session run -- node scripts/bench/hud-frames.mjs DIR
import { join } from 'node:path';
import { Parlex, testBackendBinary, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { speechLikeWav } from '../../tests/e2e/audio.mjs';

const dir = process.argv[2] ?? '.';
const app = await Parlex.start({
  executable: process.env.PARLEX_BENCH_BINARY ?? testBackendBinary,
  env: { QTWEBENGINE_CHROMIUM_FLAGS: `--use-fake-device-for-media-stream --use-file-for-fake-audio-capture=${speechLikeWav(10)}` },
});
try {
  await app.firstShown();
  await sleep(2000);
  desktop.keyDown('ctrl+shift+space');
  await sleep(800);
  for (let i = 0; i < 15; i++) {
    await app.bar.screenshot({ path: join(dir, `hud-${String(i).padStart(2, '0')}.png`) });
    await sleep(70);
  }
  desktop.keyUp('space', 'shift', 'ctrl');
  await sleep(1500);
} finally {
  await app.stop();
}
