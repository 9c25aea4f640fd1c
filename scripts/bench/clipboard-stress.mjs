// Clipboard stress: many insertions through the paste path into a GTK field while the clipboard holds
// the user's text and image, with another program copying new content at random moments (before,
// during or after a paste). After each insertion the clipboard must hold the newest copy: the user's
// own when nobody copied (else the user's clipboard was lost), the other program's when it copied
// (else a newer copy was overwritten). Prints both counts (goal 0) and the insertions that reached
// the field.
// Not part of the tests. Run it inside the test session after make build:
//   scripts/test-session run -- node scripts/bench/clipboard-stress.mjs [INSERTIONS]   (500)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, root, waitFor, sleep } from '../../tests/e2e/harness.mjs';
import { gtkField, clipboardOwner, clipboardRead } from '../../tests/e2e/desktop.mjs';

const insertions = Number(process.argv[2] ?? 500);
const pngFile = join(root, 'native', 'host', 'icons', 'parlex-16.png');
const png = readFileSync(pngFile);
// How long after the paste call the other program copies, in ms: spread over the paste's own time.
const copyDelay = () => Math.floor(Math.random() * 400);

const app = await Parlex.start();
const field = await gtkField({ title: 'stress field' });
let owner = await clipboardOwner({ text: 'user copy 0', png: pngFile });
let newest = 'user copy 0';
let lost = 0;
let overwritten = 0;
let copies = 0;
let failedCalls = 0;
const faults = [];
const started = Date.now();

// The next copier is started ahead, waiting for its signal, so that its copy lands at the chosen moment.
let nextCopier = clipboardOwner({ text: 'user copy 1', png: pngFile, later: true });

for (let i = 1; i <= insertions; i++) {
  const copying = Math.random() < 0.35;
  let copier = null;
  if (copying) {
    copier = await nextCopier;
    copies++;
    nextCopier = clipboardOwner({ text: `user copy ${copies + 1}`, png: pngFile, later: true });
  }
  const paste = app.call('insert_text', { text: `[${i}]`, strategy: 'clipboard' });
  if (copier) {
    await sleep(copyDelay());
    copier.take();
  }
  const answer = await paste;
  if (answer.error !== undefined) {
    failedCalls++;
    faults.push(`#${i}: insert_text failed: ${answer.error}`);
  }
  if (copier) {
    await copier.waitFor('owned');
    owner.stop();
    owner = copier;
    newest = `user copy ${copies}`;
  }
  // Parlex restores the user's clipboard a moment after the paste; give it that moment.
  await sleep(150);
  const text = clipboardRead('UTF8_STRING')?.toString('utf8') ?? null;
  const image = clipboardRead('image/png');
  if (text !== newest || !image?.equals(png)) {
    const what = `#${i}: expected "${newest}" with its image, found ${text === null ? 'no text' : `"${text}"`}${image?.equals(png) ? '' : ' without the image'}`;
    if (copier) overwritten++;
    else lost++;
    faults.push(what);
    // Later rounds count only faults of their own.
    if (text !== null) newest = text;
  }
}

await waitFor(() => field.state().text.includes(`[${insertions}]`), { what: 'last insertion', timeout: 10000 }).catch(() => {});
const typed = field.state().text;
let delivered = 0;
for (let i = 1; i <= insertions; i++) if (typed.includes(`[${i}]`)) delivered++;
// A copy landing between Parlex's write and the application's read is pasted in place of the text.
const othersPasted = typed.match(/user copy \d+/g)?.length ?? 0;
const minutes = ((Date.now() - started) / 60000).toFixed(1);

console.log(`insertions: ${insertions} in ${minutes} min, ${copies} of them with another program copying`);
console.log(`reached the field: ${delivered}; another program's copy pasted instead: ${othersPasted}; insert_text failures: ${failedCalls}`);
console.log(`user clipboard lost: ${lost}`);
console.log(`newer copy overwritten: ${overwritten}`);
for (const line of faults.slice(0, 20)) console.log(`  ${line}`);
if (faults.length > 20) console.log(`  … ${faults.length - 20} more`);
(await nextCopier).stop();
owner.stop();
field.stop();
await app.stop();
