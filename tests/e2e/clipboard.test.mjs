import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Parlex, root, waitFor, sleep } from './harness.mjs';
import { desktop } from './driver.mjs';
import { gtkField, clipboardOwner, clipboardRead, clipboardTargets } from './desktop.mjs';

const png = join(root, 'native', 'host', 'icons', 'parlex-16.png');

let app;
before(async () => {
  app = await Parlex.start();
});
after(async () => {
  await app?.stop();
});

test('write_clipboard and read_clipboard round-trip Unicode; empty is empty; no owner reads ""', async () => {
  for (const text of ['emoji 👩🏽‍💻🎉', '中文 日本語 한국어', 'עברית والعربية', 'é\n\ttab', '']) {
    assert.deepEqual(await app.call('write_clipboard', { text }), { ok: null });
    assert.deepEqual(await app.call('read_clipboard'), { ok: text });
    assert.equal(clipboardRead('UTF8_STRING').toString('utf8'), text);
  }
  const owner = await clipboardOwner({ text: 'short-lived' });
  assert.deepEqual(await app.call('read_clipboard'), { ok: 'short-lived' });
  owner.stop();
  await waitFor(async () => (await app.call('read_clipboard')).ok === '', { what: 'no owner' });
});

test('a paste reaches a GTK field while the main thread is blocked and restores text and image', async () => {
  const owner = await clipboardOwner({ text: 'user text', png });
  const field = await gtkField({ text: 'Before: ' });
  try {
    assert.deepEqual(await app.call('insert_text', { text: 'pasted ✓', strategy: 'clipboard' }), { ok: 'sent' });
    await waitFor(() => field.state().text === 'Before: pasted ✓', { what: 'pasted text' });
    assert.equal(clipboardRead('UTF8_STRING').toString('utf8'), 'user text');
    assert.deepEqual(clipboardRead('image/png'), readFileSync(png));
    assert.ok(clipboardTargets().includes('image/png'));
  } finally {
    field.stop();
    owner.stop();
  }
});

test('a copy made by another program during the paste window is not overwritten', async () => {
  await app.call('write_clipboard', { text: 'old' });
  const field = await gtkField();
  const newer = await clipboardOwner({ text: 'newer copy', later: true });
  try {
    const paste = app.call('insert_text', { text: 'pasted', strategy: 'clipboard' });
    await sleep(90);
    newer.take();
    await paste;
    await newer.waitFor('owned');
    await sleep(200);
    assert.equal(clipboardRead('UTF8_STRING').toString('utf8'), 'newer copy');
  } finally {
    field.stop();
    newer.stop();
  }
});

test('active context and activation through the bridge', async () => {
  const field = await gtkField({ title: 'Notes — ünïcode' });
  try {
    const context = (await app.call('get_active_context')).ok;
    assert.equal(context.windowTitle, 'Notes — ünïcode');
    assert.match(context.appIdentifier, /python3/);
    assert.equal(context.appName, context.appIdentifier.split('/').at(-1));
    assert.deepEqual(await app.call('activate_app', { appIdentifier: '' }), { ok: false });
    assert.deepEqual(await app.call('activate_app', { appIdentifier: '/nonexistent/app' }), { ok: false });
    await app.call('prepare_main_window', { focus: true });
    await sleep(300);
    assert.deepEqual(await app.call('activate_app', { appIdentifier: context.appIdentifier.toUpperCase() }), { ok: true });
    assert.equal((await app.call('get_active_context')).ok.windowTitle, 'Notes — ünïcode');
  } finally {
    field.stop();
    await app.call('present_presence_bar');
  }
});

test('permissions on this host', async () => {
  assert.deepEqual(await app.call('check_permission', { kind: 'accessibility' }), { ok: 'granted' });
  assert.deepEqual(await app.call('check_permission', { kind: 'Microphone' }), { ok: 'not_determined' });
  assert.deepEqual(await app.call('request_permission', { kind: 'input_monitoring' }), { ok: 'granted' });
  assert.deepEqual(Object.keys((await app.call('check_all_permissions')).ok).sort(),
    ['accessibility', 'input_monitoring', 'microphone', 'notifications']);
});
