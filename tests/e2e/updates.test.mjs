// Signed updates as a user meets them, against a loopback HTTPS feed whose certificate authority
// only the test executables trust, with files signed here by Debian's minisign: the About page's
// check, the background check's notifications, the install and restart of a per-user installation,
// and every refusal leaving the installation untouched, byte for byte.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Parlex, root, waitFor, sleep } from './harness.mjs';
import { desktop } from './driver.mjs';
import { withDesktop } from './diagnostics.mjs';

const { startUpdateFeed, FEED_PATH } = await import(join(root, 'tests', 'fixtures', 'update-feed', 'server.mjs'));

const keys = join(root, 'build', 'update-test');
const currentBinary = join(root, 'build', 'parlex-test-backend'); // version 0.1.1
const nextBinary = join(root, 'build', 'parlex-test-next'); // version 0.2.0
const FILE = 'parlex-0.2.0-linux-x86_64';
const DOWNLOAD = `/dl/${FILE}`;
const MARKER = '.parlex-user-install';
const ERROR_TEXT = 'Could not check for updates. Please try again later.';

const nextBytes = readFileSync(nextBinary);
const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');
const comment = (version = '0.2.0', file = FILE) => `timestamp:${Math.floor(Date.now() / 1000)}\tfile:${file}\tversion:${version}`;

/** The base64 text of the minisign signature of `bytes`, as the feed carries it. */
function sign(bytes, trusted = comment(), { key = 'update', legacy = false } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'parlex-sign-'));
  try {
    writeFileSync(join(dir, FILE), bytes);
    execFileSync('minisign', [...(legacy ? ['-l'] : []), '-S', '-s', join(keys, `${key}.key`), '-m', join(dir, FILE),
      '-x', join(dir, 'sig'), '-t', trusted]);
    return readFileSync(join(dir, 'sig')).toString('base64');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
const goodSignature = sign(nextBytes);

/** A per-user installation as Parlex's installer leaves it: the executable, and the marker unless told. */
function installation({ marker = true, dir = mkdtempSync(join(tmpdir(), 'parlex-install-')) } = {}) {
  copyFileSync(currentBinary, join(dir, 'parlex'));
  chmodSync(join(dir, 'parlex'), 0o755);
  if (marker) writeFileSync(join(dir, MARKER), '');
  const executable = join(dir, 'parlex');
  return { dir, executable, sha: sha(readFileSync(executable)), entries: () => readdirSync(dir).sort() };
}

/** A small tmpfs for an installation (full disk, read-only folder); null where mounting is not allowed. */
function smallFileSystem(sizeBytes) {
  const dir = mkdtempSync(join(tmpdir(), 'parlex-fs-'));
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${sizeBytes}`, 'tmpfs', dir], { stdio: 'ignore' });
  } catch {
    rmSync(dir, { recursive: true, force: true });
    return null;
  }
  return {
    dir,
    readOnly: () => execFileSync('mount', ['-o', 'remount,ro', dir]),
    remove: () => {
      execFileSync('umount', ['-l', dir]);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

function feedJson({ version = '0.2.0', url, signature = goodSignature } = {}) {
  return JSON.stringify({
    version,
    notes: 'Faster and smaller.',
    pub_date: '2026-12-01T00:00:00Z',
    platforms: { 'linux-x86_64': { url, signature } },
  });
}

/** Serves an offer: the feed (or `feedAnswer`) and the download (or `downloadAnswer`). */
function offer(feed, { feedAnswer, downloadAnswer, file = nextBytes, ...fields } = {}) {
  const body = feedJson({ url: feed.url(DOWNLOAD), ...fields });
  feed.route((request, response) => {
    if (request.url === FEED_PATH) {
      if (feedAnswer) return feedAnswer(request, response);
      response.writeHead(200, { 'content-type': 'application/json' });
      return response.end(body);
    }
    if (request.url === DOWNLOAD) {
      if (downloadAnswer) return downloadAnswer(request, response);
      response.writeHead(200, { 'content-length': file.length });
      return response.end(file);
    }
    response.writeHead(404);
    response.end();
  });
}

const nothingOffered = (feed) =>
  feed.route((_request, response) => {
    response.writeHead(404);
    response.end();
  });

/** Starts the installed Parlex, onboarded, with its dashboard open on the About page. */
async function startOnAbout(executable, feed) {
  const app = await startInstalled(executable);
  await app.setStoredSettings({ onboarded: true });
  await showAbout(app);
  // The background check of this start has asked the feed already: what follows is the manual check's.
  const before = feed.hits(FEED_PATH);
  await waitFor(() => feed.hits(FEED_PATH) > before, { what: 'the background check', timeout: 15000 });
  await sleep(500);
  return app;
}

async function showAbout(app) {
  await app.call('open_main_dashboard');
  await waitFor(() => app.main.evaluate(() => Boolean(document.querySelector('nav'))), { what: 'the dashboard', timeout: 15000 });
  await app.main.evaluate(() => [...document.querySelectorAll('nav button')].find((b) => b.textContent === 'About').click());
  await waitFor(() => checkButton(app), { what: 'the About page' });
}

const checkButton = (app) =>
  app.main.evaluate(() => {
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Check for updates');
    // A check in progress marks the button for assistive technology and keeps it focusable.
    return button ? { disabled: button.disabled || button.getAttribute('aria-disabled') === 'true' } : null;
  });
const statusText = (app) => app.main.evaluate(() => document.querySelector('[role=status]')?.textContent ?? null);

/** Presses "Check for updates" and returns the status line once the check has ended. */
async function manualCheck(app, { timeout = 30000 } = {}) {
  await app.main.evaluate(() => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Check for updates').click());
  await waitFor(async () => !(await checkButton(app)).disabled, { what: 'the check to end', timeout });
  return statusText(app);
}

/** The notifications of `app`: the desktop's log of the session holds those of earlier starts too. */
const notifications = (app) => sessionNotifications().slice(app.earlierNotifications);
const sessionNotifications = () =>
  existsSync(join(process.env.PARLEX_SESSION_DIR, 'desktop-events.jsonl'))
    ? Parlex.prototype.desktopEvents().filter((e) => e.kind === 'notification')
    : [];

async function startInstalled(executable) {
  const earlierNotifications = sessionNotifications().length;
  const app = await Parlex.start({ executable });
  app.earlierNotifications = earlierNotifications;
  return app;
}
const stillRunning = (app) => app.proc.exitCode === null && app.proc.signalCode === null;

let feed;
before(async () => {
  feed = await startUpdateFeed(keys);
});
after(async () => {
  await feed?.close();
});

describe('a per-user installation and the About page', () => {
  let app;
  let install;

  before(async () => {
    install = installation();
    nothingOffered(feed);
    app = await startOnAbout(install.executable, feed);
  });
  after(async () => {
    await app?.stop();
    rmSync(install.dir, { recursive: true, force: true });
  });

  test('with the running version on offer, the page says it is the latest and nothing is sent', async () => {
    const before = notifications(app).length;
    offer(feed, { version: '0.1.1', signature: sign(readFileSync(currentBinary), comment('0.1.1')) });
    assert.equal(await manualCheck(app), 'You are on the latest version.');
    assert.equal(feed.hits(DOWNLOAD), 0);
    assert.equal(notifications(app).length, before);
  });

  // Each refusal ends on the error text, leaves the installation as it was, byte for byte, with
  // no download left beside it, and Parlex running.
  const cut = (length) => (_request, response) => {
    response.writeHead(200, { 'content-length': length });
    response.write(nextBytes.subarray(0, Math.floor(length / 2)));
    setTimeout(() => response.socket.destroy(), 200);
  };
  const huge = (_request, response) => {
    response.writeHead(200, { 'content-length': 1024 ** 3 });
    response.write(Buffer.alloc(64 * 1024));
  };
  const tampered = Buffer.from(nextBytes);
  tampered[tampered.length >> 1] ^= 0xff;
  const signatureLines = Buffer.from(goodSignature, 'base64').toString().split('\n');
  const shortSignature = Buffer.from(
    [signatureLines[0], signatureLines[1].slice(0, -4), ...signatureLines.slice(2)].join('\n'),
  ).toString('base64');
  const refusals = [
    ['a signature of another file', () => ({ signature: sign(Buffer.from('another file')) })],
    ['a tampered file', () => ({ file: tampered })],
    ['a file signed with another key', () => ({ signature: sign(nextBytes, comment(), { key: 'other' }) })],
    ['the legacy signature algorithm', () => ({ signature: sign(nextBytes, comment(), { legacy: true }) })],
    ['a trusted comment naming another version', () => ({ signature: sign(nextBytes, comment('0.3.0')) })],
    ['a trusted comment naming another file', () => ({ signature: sign(nextBytes, comment('0.2.0', 'parlex-0.1.0')) })],
    ['an older release offered as newer', () => ({ file: readFileSync(currentBinary), signature: sign(readFileSync(currentBinary), comment('0.1.0')) })],
    ['a download over plain HTTP', () => ({ url: `http://127.0.0.1:47822${DOWNLOAD}` })],
    ['a truncated download', () => ({ downloadAnswer: cut(nextBytes.length) })],
    ['a feed that is not JSON', () => ({ feedAnswer: (_q, r) => r.end('<html><body>Maintenance</body></html>') })],
    ['a 1 GB feed', () => ({ feedAnswer: huge })],
    ['a 1 GB download', () => ({ downloadAnswer: huge })],
    ['a redirect of the download to another host over HTTP', () => ({
      downloadAnswer: (_q, r) => {
        r.writeHead(302, { location: `http://localhost:47823${DOWNLOAD}` });
        r.end();
      },
    })],
    ['a signature of the wrong length', () => ({ signature: shortSignature })],
  ];
  for (const [name, fields] of refusals) {
    test(`refused: ${name}`, async () => {
      offer(feed, fields());
      assert.equal(await manualCheck(app), ERROR_TEXT);
      await waitFor(() => install.entries().join() === [MARKER, 'parlex'].join(), { what: `nothing left beside the installation (${install.entries()})` });
      assert.equal(sha(readFileSync(install.executable)), install.sha);
      assert.ok(stillRunning(app));
    });
  }

  test('refused: an unreachable feed', async () => {
    await feed.close();
    try {
      assert.equal(await manualCheck(app), ERROR_TEXT);
    } finally {
      feed = await startUpdateFeed(keys);
    }
    assert.equal(sha(readFileSync(install.executable)), install.sha);
    assert.ok(stillRunning(app));
  });

  test('refused: a feed that never finishes, once its time is up', async () => {
    offer(feed, {
      feedAnswer: (_request, response) => {
        response.writeHead(200, { 'content-type': 'application/json', 'content-length': 100000 });
        response.write('{');
        const drip = setInterval(() => response.write(' '), 1000);
        response.on('close', () => clearInterval(drip));
      },
    });
    const started = Date.now();
    assert.equal(await manualCheck(app, { timeout: 40000 }), ERROR_TEXT);
    assert.ok(Date.now() - started > 15000, 'the check waited for the deadline');
    assert.equal(sha(readFileSync(install.executable)), install.sha);
    assert.ok(stillRunning(app));
  });

  test('a newer signed version: the stages, then the installed version runs after the restart', async () => {
    offer(feed);
    // Each text of the status line reaches the test as it appears: the page goes with the restart.
    const seen = [];
    await app.main.exposeFunction('__statusShown', (text) => seen.push(text));
    await app.main.evaluate(() => {
      let last = null;
      new MutationObserver(() => {
        const text = document.querySelector('[role=status]')?.textContent;
        if (text && text !== last) window.__statusShown((last = text));
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    const pid = app.proc.pid;
    await app.main.evaluate(() => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Check for updates').click());
    await waitFor(async () => {
      try {
        await app.main.evaluate(() => 1);
        return false;
      } catch {
        return true;
      }
    }, { what: 'the restart', timeout: 60000, interval: 100 });
    assert.deepEqual(seen.slice(0, 3), ['Checking for updates…', 'Downloading update…', 'Installing update…']);

    assert.equal(sha(readFileSync(install.executable)), sha(nextBytes));
    assert.equal(sha(readFileSync(join(install.dir, '.parlex.previous'))), install.sha);
    try {
      app.browser.disconnect();
    } catch {}
    await app.connect();
    assert.equal(app.proc.pid, pid);
    assert.ok(stillRunning(app));
    assert.equal(await app.main.evaluate(async () => (await window.__parlexHost).version), '0.2.0');
    await showAbout(app);
    await waitFor(() => app.main.evaluate(() => document.body.innerText.includes('Current version: 0.2.0')), { what: 'the new version on the About page' });
    // The new version has started: its first check lets the kept version go.
    await waitFor(() => install.entries().join() === [MARKER, 'parlex'].join(), { what: 'the kept version removed', timeout: 20000 });
  });
});

describe('the background check', () => {
  test('finds nothing newer: no notification', async () => {
    const install = installation();
    offer(feed, { version: '0.1.1' });
    const before = feed.hits(FEED_PATH);
    const app = await startInstalled(install.executable);
    try {
      await waitFor(() => feed.hits(FEED_PATH) > before, { what: 'the background check', timeout: 15000 });
      await sleep(1000);
      assert.deepEqual(notifications(app).filter((n) => n.summary.startsWith('Update')), []);
      assert.equal(sha(readFileSync(install.executable)), install.sha);
    } finally {
      await app.stop();
      rmSync(install.dir, { recursive: true, force: true });
    }
  });

  test('finds a newer version: "Update available", the install, then "Update ready"; Parlex keeps running', async () => {
    const install = installation();
    offer(feed);
    const app = await startInstalled(install.executable);
    try {
      await waitFor(() => notifications(app).some((n) => n.summary === 'Update ready'), { what: 'Update ready', timeout: 60000 });
      const updates = notifications(app).filter((n) => n.summary.startsWith('Update'));
      assert.deepEqual(updates.map((n) => [n.summary, n.body]), [
        ['Update available', 'Version 0.2.0 is available and downloading.'],
        ['Update ready', 'Restart Parlex to finish updating.'],
      ]);
      assert.equal(sha(readFileSync(install.executable)), sha(nextBytes));
      assert.ok(stillRunning(app));
      assert.equal(await app.main.evaluate(async () => (await window.__parlexHost).version), '0.1.1');
    } finally {
      await app.stop();
      rmSync(install.dir, { recursive: true, force: true });
    }
  });
});

describe('work in progress', () => {
  test('a background install waits while a dictionary word is typed but not added', async () => {
    const install = installation();
    nothingOffered(feed);
    const app = await startInstalled(install.executable);
    try {
      await app.setStoredSettings({ onboarded: true });
      await app.call('open_main_dashboard');
      await waitFor(() => app.main.evaluate(() => Boolean(document.querySelector('nav'))), { what: 'the dashboard', timeout: 15000 });
      await app.main.evaluate(() => [...document.querySelectorAll('nav button')].find((b) => b.textContent === 'Dictionary').click());
      await app.main.waitForSelector('main input');
      await app.main.type('main input', 'Kubernetes');
      const downloads = feed.hits(DOWNLOAD);
      offer(feed);
      await waitFor(() => feed.hits(DOWNLOAD) > downloads, { what: 'the download', timeout: 15000 });
      await sleep(6000);
      if (sha(readFileSync(install.executable)) !== install.sha) {
        await withDesktop(app)(new Error(`replaced while the word is unsaved; the page shows ${JSON.stringify(await app.main.evaluate(() => document.querySelector('main input')?.value ?? null))}`));
      }
      assert.ok(!notifications(app).some((n) => n.summary === 'Update ready'));

      await app.main.keyboard.press('Enter');
      await waitFor(() => notifications(app).some((n) => n.summary === 'Update ready'), { what: 'Update ready', timeout: 15000 });
      assert.equal(sha(readFileSync(install.executable)), sha(nextBytes));
      assert.ok(stillRunning(app));
    } finally {
      await app.stop();
      rmSync(install.dir, { recursive: true, force: true });
    }
  });
});

describe('installations that Parlex does not own', () => {
  const PACKAGE_TEXT = "Version 0.2.0 is available. Update Parlex with your system's package manager.";

  async function neverWritten(install) {
    nothingOffered(feed);
    const app = await startOnAbout(install.executable, feed);
    try {
      const downloads = feed.hits(DOWNLOAD);
      offer(feed);
      assert.equal(await manualCheck(app), PACKAGE_TEXT);
      assert.equal(feed.hits(DOWNLOAD), downloads);
      assert.equal(sha(readFileSync(install.executable)), install.sha);
      assert.deepEqual(install.entries(), install.expected);
    } finally {
      await app.stop();
    }
  }

  test('without the per-user marker: never written, the About page says how to update', async () => {
    const install = installation({ marker: false });
    try {
      await neverWritten({ ...install, expected: ['parlex'] });
    } finally {
      rmSync(install.dir, { recursive: true, force: true });
    }
  });

  test('in a folder the user cannot write: never written', async (t) => {
    const fs = smallFileSystem(nextBytes.length * 2);
    if (!fs) return t.skip('cannot mount a tmpfs here');
    try {
      const install = installation({ dir: fs.dir });
      fs.readOnly();
      await neverWritten({ ...install, expected: [MARKER, 'parlex'] });
    } finally {
      fs.remove();
    }
  });
});

describe('a full disk', () => {
  test('the download is refused, nothing is replaced and Parlex keeps running', async (t) => {
    const fs = smallFileSystem(nextBytes.length + 512 * 1024);
    if (!fs) return t.skip('cannot mount a tmpfs here');
    const install = installation({ dir: fs.dir });
    nothingOffered(feed);
    const app = await startOnAbout(install.executable, feed);
    try {
      offer(feed);
      assert.equal(await manualCheck(app), ERROR_TEXT);
      await waitFor(() => install.entries().join() === [MARKER, 'parlex'].join(), { what: 'the partial download removed' });
      assert.equal(sha(readFileSync(install.executable)), install.sha);
      assert.ok(stillRunning(app));
      assert.match(app.log, /not enough disk space for the update/);
    } finally {
      await app.stop();
      fs.remove();
    }
  });
});
