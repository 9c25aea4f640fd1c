#!/usr/bin/env node
// Screenshots of the dictation HUD, to look at how the live level moves and stands:
//   DIR/hud-NN.png, one every 70 ms over a second while a voice plays at the fake microphone;
//   DIR/hud-quiet-N.png, hud-medium-N.png, hud-loud-N.png, five each 70 ms apart while the same voice
//   plays at a quarter, half and all of its loudness.
// Run inside the test session:  scripts/test-session run -- node scripts/bench/hud-frames.mjs DIR
import { join } from 'node:path';
import { Parlex, testBackendBinary, sleep } from '../../tests/e2e/harness.mjs';
import { desktop } from '../../tests/e2e/driver.mjs';
import { speechLikeWav } from '../../tests/e2e/audio.mjs';

const dir = process.argv[2] ?? '.';

/** Starts Parlex with `wav` at the microphone, holds the dictation shortcut, and runs `shoot`. */
async function whileListening(wav, shoot) {
  const app = await Parlex.start({
    executable: process.env.PARLEX_BENCH_BINARY ?? testBackendBinary,
    env: { QTWEBENGINE_CHROMIUM_FLAGS: `--use-fake-device-for-media-stream --use-file-for-fake-audio-capture=${wav}` },
  });
  try {
    await app.firstShown();
    await sleep(2000);
    desktop.keyDown('ctrl+shift+space');
    await sleep(800);
    await shoot(app);
    desktop.keyUp('space', 'shift', 'ctrl');
    await sleep(1500);
  } finally {
    await app.stop();
  }
}

await whileListening(speechLikeWav(10), async (app) => {
  for (let i = 0; i < 15; i++) {
    await app.bar.screenshot({ path: join(dir, `hud-${String(i).padStart(2, '0')}.png`) });
    await sleep(70);
  }
});
for (const [name, loudness] of [['quiet', 0.25], ['medium', 0.5], ['loud', 1]]) {
  await whileListening(speechLikeWav(10, 48000, loudness), async (app) => {
    for (let i = 0; i < 5; i++) {
      await app.bar.screenshot({ path: join(dir, `hud-${name}-${i}.png`) });
      await sleep(70);
    }
  });
}
