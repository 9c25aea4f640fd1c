import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Parlex, waitFor } from './harness.mjs';

let app;
before(async () => {
  app = await Parlex.start();
});
after(async () => {
  await app?.stop();
});

test('both windows load the embedded front end from the app origin', async () => {
  assert.equal(app.main.url(), 'parlex://app/index.html');
  assert.equal(app.bar.url(), 'parlex://app/index.html?window=bar');
  for (const [page, role] of [[app.main, 'main'], [app.bar, 'bar']]) {
    // The page marks its role once the host has told it its window's label.
    await waitFor(() => page.evaluate(() => document.documentElement.dataset.role !== undefined), { what: 'role chosen' });
    const info = await page.evaluate(() => ({
      title: document.title,
      dark: document.documentElement.classList.contains('dark'),
      root: Boolean(document.getElementById('root')),
      role: document.documentElement.dataset.role,
      label: window.__parlexHost.then((h) => h.label),
    }));
    assert.deepEqual({ ...info, label: undefined }, { title: 'Parlex', dark: true, root: true, role, label: undefined });
  }
});

test('argument errors name the argument and the command', async () => {
  const cases = [
    ['insert_text', { text: 'x' }, /`strategy`.*`insert_text`/],
    ['insert_text', { text: 5, strategy: 'auto' }, /`text`.*`insert_text`/],
    ['emit_dictation_state', { state: { active: true } }, /`state`.*`emit_dictation_state`.*level/],
    ['emit_dictation_state', { state: { active: true, level: 0, stage: 3 } }, /stage/],
    ['prepare_main_window', { focus: 'yes' }, /`focus`.*`prepare_main_window`/],
    ['set_tray_labels', { showLabel: 'a', quitLabel: 'b' }, /`tooltip`.*`set_tray_labels`/],
    ['activate_app', {}, /`appIdentifier`.*`activate_app`/],
    ['check_permission', { kind: null }, /`kind`.*`check_permission`/],
    ['no_such_command', {}, /unknown command `no_such_command`/],
  ];
  for (const [name, args, pattern] of cases) {
    const answer = await app.call(name, args);
    assert.match(answer.error ?? '', pattern, `${name} ${JSON.stringify(args)}`);
  }
});

test('malformed and huge arguments get an error text, never a crash', async () => {
  for (const raw of ['{not json', '[1,2]']) {
    const answer = await app.rawCall('write_clipboard', raw);
    assert.match(answer.error, /expected a JSON object/);
    assert.equal(answer.code, 'invalid_arguments');
  }
  const huge = 'x'.repeat(10 * 1024 * 1024);
  const big = await app.call('check_permission', { kind: huge });
  assert.deepEqual(big, { ok: 'not_determined' });
  assert.deepEqual(await app.call('check_permission', { kind: 'microphone' }), { ok: 'granted' });
});

test('the security policy refuses other origins; the page cannot leave its origin', async () => {
  const { createServer } = await import('node:http');
  const hits = [];
  const server = createServer((req, res) => {
    hits.push(req.url);
    res.setHeader('Access-Control-Allow-Origin', '*');
    res.end('hi');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const elsewhere = `http://127.0.0.1:${server.address().port}/probe`;
  try {
    const outcome = await app.main.evaluate(async (url) => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      const other = await fetch(url).then(() => 'reached', (e) => `refused: ${e.message}`);
      const image = await new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve('loaded');
        img.onerror = () => resolve('refused');
        img.src = url + '.png';
      });
      await new Promise((resolve) => setTimeout(resolve, 100));
      return { violations, other, image };
    }, elsewhere);
    assert.deepEqual(outcome.violations.sort(), ['connect-src', 'img-src']);
    assert.match(outcome.other, /^refused/);
    assert.equal(outcome.image, 'refused');
    await app.main.evaluate(() => { window.location.href = 'file:///etc/passwd'; });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(app.main.url(), 'parlex://app/index.html');
    assert.deepEqual(hits, []);
  } finally {
    server.close();
  }
});
