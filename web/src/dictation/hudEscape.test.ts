import type { ShortcutState } from '../native/globalShortcuts';

const host = vi.hoisted(() => ({
  /** What the system holds: accelerator → handler (null for a binding of the user's own). */
  grabs: new Map<string, ((state: ShortcutState) => void) | null>(),
}));

vi.mock('../native/globalShortcuts', () => ({
  isRegistered: async (accelerator: string) => host.grabs.has(accelerator),
  register: async (accelerator: string, handler: (state: ShortcutState) => void) => void host.grabs.set(accelerator, handler),
  unregister: async (accelerator: string) => void host.grabs.delete(accelerator),
}));

let hud: typeof import('./hudEscape');

beforeEach(async () => {
  vi.resetModules();
  host.grabs.clear();
  hud = await import('./hudEscape');
});

test('Escape is taken while the HUD is up, runs the dismissal on its press only, and is let go at the collapse', async () => {
  const dismiss = vi.fn();
  await hud.holdHudEscape(dismiss);
  const handler = host.grabs.get('Escape')!;
  handler('Pressed');
  handler('Released');
  expect(dismiss).toHaveBeenCalledOnce();

  await hud.releaseHudEscape();
  expect(host.grabs.has('Escape')).toBe(false);
});

test('a collapse right after the HUD came up leaves Escape free', async () => {
  void hud.holdHudEscape(vi.fn());
  await hud.releaseHudEscape();
  expect(host.grabs.size).toBe(0);
});

test("a binding of the user's own on Escape is neither taken over nor let go", async () => {
  host.grabs.set('Escape', null);
  const dismiss = vi.fn();
  await hud.holdHudEscape(dismiss);
  await hud.releaseHudEscape();
  expect([...host.grabs]).toEqual([['Escape', null]]);
});

test('after a registration pass let every shortcut go, Escape is taken again only while the HUD is up', async () => {
  await hud.holdHudEscape(vi.fn());
  host.grabs.clear();
  hud.hudEscapeDropped();
  await hud.retakeHudEscape();
  expect(host.grabs.has('Escape')).toBe(true);

  await hud.releaseHudEscape();
  host.grabs.clear();
  hud.hudEscapeDropped();
  await hud.retakeHudEscape();
  expect(host.grabs.size).toBe(0);
});
