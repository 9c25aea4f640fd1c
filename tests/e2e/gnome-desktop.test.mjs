// The GNOME Wayland test desktop itself: what Parlex's tests there rely on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitFor } from './harness.mjs';
import { clipboardOwner, clipboardRead } from './desktop.mjs';
import {
  accessibleFocus, accessibleInsert, answerRemoteDesktopConsent, onGnomeWayland, portalKeys, remoteDesktopEvents,
  waylandClipboardText, waylandCopy, waylandGtkField,
} from './gnome.mjs';

const skip = !onGnomeWayland() && 'needs scripts/test-session --wayland gnome';

test('a native Wayland field takes the focus, and accessibility edits and portal keys reach it', { skip }, async () => {
  const field = await waylandGtkField({ text: 'hello' });
  try {
    assert.equal(accessibleFocus()?.pid, field.proc.pid);
    accessibleInsert(' world');
    await waitFor(() => field.state().text === 'hello world', { what: 'the accessible insertion' });

    answerRemoteDesktopConsent(true);
    assert.equal(portalKeys('x'), true);
    await waitFor(() => field.state().text === 'hello worldx', { what: 'the key sent through the portal' });

    answerRemoteDesktopConsent(false);
    const asked = remoteDesktopEvents().length;
    assert.equal(portalKeys('y'), false);
    const consents = remoteDesktopEvents().slice(asked).filter((event) => event.kind === 'remote-desktop-consent');
    assert.deepEqual(consents.map((event) => event.granted), [false]);
    assert.equal(field.state().text, 'hello worldx');
  } finally {
    answerRemoteDesktopConsent(true);
    field.stop();
  }
});

test("the clipboard is shared between X11 and Wayland clients, and a pasted X11 copy reaches the Wayland field", { skip }, async () => {
  const field = await waylandGtkField({ text: '' });
  const owner = await clipboardOwner({ text: 'from X11' });
  try {
    await waitFor(() => waylandClipboardText() === 'from X11', { what: 'the X11 copy through the bridge' });
    assert.equal(portalKeys('ctrl+v'), true);
    await waitFor(() => field.state().text === 'from X11', { what: 'the paste into the Wayland field' });

    waylandCopy('from Wayland');
    await waitFor(() => clipboardRead('UTF8_STRING')?.toString() === 'from Wayland', { what: 'the copy through Xwayland' });
    assert.equal(accessibleFocus()?.pid, field.proc.pid, 'copying from the command line leaves the focus where it was');
  } finally {
    owner.stop();
    field.stop();
  }
});
