// The pages on a desktop whose keyboard settings run Parlex's shortcuts (GNOME on Wayland, where
// Parlex adds its entries; Sway, where the user adds Parlex's lines to its configuration file): the
// Shortcuts page's entries there, a command's own, and the permission lists saying what the desktop
// does itself. Where the desktop binds Parlex's shortcuts itself and answers later (the portal), the
// rows show its answers; and on every desktop one line names where the shortcuts come from.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { callsOf, invoke, resetFakeHost } from '../app/fakeHost';
import { DEFAULT_HOTKEYS } from '../shortcuts/defaultBindings';
import { setShortcutOutcomes, setShortcutProblems } from '../shortcuts/registrationStatus';
import { setCurrentLanguage, t, UI_LANGUAGES } from '../locales/i18n';
import type { DesktopFeatures } from '../native/desktopShortcuts';
import { ShortcutSourceValues } from '../native/hostApi';
import { useSettingsStore } from '../store/useSettingsStore';
import { Onboarding } from './Onboarding';
import { PermissionsPage } from './pages/PermissionsPage';
import { CommandsPage } from './pages/CommandsPage';
import { ShortcutsPage } from './pages/ShortcutsPage';

vi.mock('./MicTestPanel', () => ({ MicTestPanel: () => null }));

MotionGlobalConfig.skipAnimations = true;

const GNOME: DesktopFeatures = { shortcutSource: 'desktopSettings', remoteControl: true };
const SWAY: DesktopFeatures = { shortcutSource: 'desktopLines', remoteControl: false };
const X11: DesktopFeatures = { shortcutSource: 'grab', remoteControl: false };

/** Sway's lines for an action, as the host gives them for the keys of `accelerator`. */
const swayLines = (action: string, accelerator: string, commandId?: string) => ({
  lines:
    action === 'toggle-dictation'
      ? [`bindsym --no-repeat ${accelerator} exec parlex --dictation-press`, `bindsym --release ${accelerator} exec parlex --dictation-release`]
      : [`bindsym --no-repeat ${accelerator} exec parlex ${action === 'palette' ? '--palette' : `--run-command ${commandId}`}`],
  file: '~/.config/sway/config',
});

/** A host on a desktop with `features`, whose keyboard settings hold `entries` (action → state). */
function host(features: DesktopFeatures, entries: Record<string, string> = {}, refuse = false) {
  invoke.mockImplementation(async (command: string, args: Record<string, unknown>) => {
    const action = args.action as string;
    if (command === 'get_desktop_features') return features;
    if (command === 'get_desktop_shortcut') return entries[action] ?? 'absent';
    if (command === 'get_desktop_shortcut_lines') return swayLines(action, args.accelerator as string, args.commandId as string);
    if (command === 'add_desktop_shortcut' || command === 'remove_desktop_shortcut') {
      if (refuse) throw Object.assign(new Error("GNOME's keyboard settings cannot be changed"), { code: 'failed' });
      entries[action] = command === 'add_desktop_shortcut' ? 'added' : 'absent';
      return command === 'add_desktop_shortcut' ? 'added' : null;
    }
    if (command === 'check_all_permissions') return { accessibility: 'granted', input_monitoring: 'not_determined', microphone: 'granted', notifications: 'granted' };
    if (command === 'check_permission') return 'granted';
    return null;
  });
}

beforeEach(() => {
  resetFakeHost();
  vi.stubGlobal('Notification', { permission: 'granted', requestPermission: async () => 'granted' });
  vi.stubGlobal('navigator', { ...navigator, mediaDevices: { enumerateDevices: async () => [{ kind: 'audioinput' }] } });
  useSettingsStore.setState({ hotkeys: [...DEFAULT_HOTKEYS], permissions: {}, onboarded: false });
  setShortcutProblems({});
  setShortcutOutcomes([]);
});

afterEach(() => {
  cleanup();
  setCurrentLanguage('en');
  vi.unstubAllGlobals();
});

const panel = (action: string) => screen.findByTestId(`desktop-shortcut-${action}`);

describe('the Shortcuts page where the desktop runs the shortcuts', () => {
  test("adds and removes each binding's entry, named in the page's language, and explains press-to-start", async () => {
    const entries: Record<string, string> = {};
    host(GNOME, entries);
    render(<ShortcutsPage />);
    const dictation = await panel('toggle-dictation');
    expect(screen.getByText(/dictation starts on one press and stops on the next/)).toBeTruthy();
    expect(screen.getByText('Press once to start dictating into the current app, press again to stop.')).toBeTruthy();

    fireEvent.click(await within(dictation).findByRole('button', { name: "Add to GNOME's keyboard shortcuts" }));
    await within(dictation).findByText('GNOME runs Parlex when you press these keys.');
    expect(callsOf('add_desktop_shortcut')).toEqual([
      { action: 'toggle-dictation', accelerator: 'CmdOrCtrl+Shift+Space', name: 'Parlex: Dictation' },
    ]);
    expect(within(dictation).queryByRole('button', { name: "Add to GNOME's keyboard shortcuts" })).toBeNull();
    // The palette's entry is its own.
    within(await panel('palette')).getByRole('button', { name: "Add to GNOME's keyboard shortcuts" });

    fireEvent.click(within(dictation).getByRole('button', { name: "Remove from GNOME's keyboard shortcuts" }));
    await within(dictation).findByRole('button', { name: "Add to GNOME's keyboard shortcuts" });
    expect(callsOf('remove_desktop_shortcut')).toEqual([{ action: 'toggle-dictation' }]);
    expect(entries).toEqual({ 'toggle-dictation': 'absent' });
  });

  test('an entry on other keys offers these keys or its removal; a binding without keys offers nothing', async () => {
    host(GNOME, { palette: 'otherKeys' });
    useSettingsStore.setState({ hotkeys: DEFAULT_HOTKEYS.map((b) => (b.action === 'dictation_toggle' ? { ...b, accelerator: '' } : b)) });
    render(<ShortcutsPage />);
    const palette = await panel('palette');
    await within(palette).findByRole('button', { name: "Use these keys in GNOME's keyboard shortcuts" });
    within(palette).getByRole('button', { name: "Remove from GNOME's keyboard shortcuts" });

    const dictation = await panel('toggle-dictation');
    within(dictation).getByText("Record a shortcut to add it to GNOME's keyboard shortcuts.");
    expect(within(dictation).queryAllByRole('button')).toEqual([]);
    expect(callsOf('get_desktop_shortcut')).toEqual([{ action: 'palette', accelerator: 'CmdOrCtrl+Shift+K' }]);
  });

  test('a change the desktop refuses is said, and the entry stays as it was', async () => {
    host(GNOME, {}, true);
    render(<ShortcutsPage />);
    const dictation = await panel('toggle-dictation');
    fireEvent.click(await within(dictation).findByRole('button', { name: "Add to GNOME's keyboard shortcuts" }));
    await within(dictation).findByText("Parlex could not change GNOME's keyboard shortcuts.");
    within(dictation).getByRole('button', { name: "Add to GNOME's keyboard shortcuts" });
  });

  test('in French', async () => {
    host(GNOME);
    setCurrentLanguage('fr');
    render(<ShortcutsPage />);
    fireEvent.click(await within(await panel('toggle-dictation')).findByRole('button', { name: 'Ajouter aux raccourcis clavier de GNOME' }));
    await screen.findByText('GNOME lance Parlex quand vous pressez ces touches.');
    expect(callsOf('add_desktop_shortcut')[0]!.name).toBe('Parlex : Dictée');
  });
});

describe("the Shortcuts page where the user binds the keys in Sway's configuration file", () => {
  test('shows each binding\'s lines and their file, copies them, says which are there, and explains hold-to-talk', async () => {
    host(SWAY, { palette: 'added' });
    render(<ShortcutsPage />);
    const dictation = await panel('toggle-dictation');
    screen.getByText(/Sway runs Parlex when you press and release the keys/);
    screen.getByText('Hold to dictate into the current app.');
    const lines = 'bindsym --no-repeat CmdOrCtrl+Shift+Space exec parlex --dictation-press\nbindsym --release CmdOrCtrl+Shift+Space exec parlex --dictation-release';
    await within(dictation).findByText((_, element) => element?.tagName === 'PRE' && element.textContent === lines);
    within(dictation).getByText('Add these lines to ~/.config/sway/config, then reload Sway (Super+Shift+C by default).');
    expect(within(dictation).queryByText("Sway's configuration file has these lines.")).toBeNull();
    await within(await panel('palette')).findByText("Sway's configuration file has these lines.");

    fireEvent.click(within(dictation).getByRole('button', { name: 'Copy the lines' }));
    await within(dictation).findByRole('button', { name: 'Copied' });
    expect(callsOf('write_clipboard')).toEqual([{ text: `${lines}\n` }]);
    expect(callsOf('add_desktop_shortcut')).toEqual([]);
  });

  test('a binding without keys has no lines; in Spanish', async () => {
    host(SWAY);
    setCurrentLanguage('es');
    useSettingsStore.setState({ hotkeys: DEFAULT_HOTKEYS.map((b) => (b.action === 'dictation_toggle' ? { ...b, accelerator: '' } : b)) });
    render(<ShortcutsPage />);
    await screen.findByText('Graba un atajo para obtener sus líneas para el archivo de configuración de Sway.');
    await screen.findByText('Añade estas líneas a ~/.config/sway/config y recarga Sway (Super+Mayús+C por defecto).');
    expect(callsOf('get_desktop_shortcut_lines')).toEqual([{ action: 'palette', accelerator: 'CmdOrCtrl+Shift+K' }]);
  });
});

describe("a command's own shortcut where the desktop runs the shortcuts", () => {
  const openFixGrammar = async () => {
    render(<CommandsPage />);
    await act(async () => {});
    fireEvent.click(screen.getByRole('button', { name: /Fix grammar/ }));
    return panel('run-command');
  };

  test("on Sway the command's row gives its line, to copy, and says nothing of Parlex not taking the keys", async () => {
    host(SWAY);
    const binding = DEFAULT_HOTKEYS.find((b) => b.commandId === 'builtin.fix_grammar')!;
    setShortcutProblems({ [binding.id]: { accelerator: binding.accelerator, reason: 'unavailable' } });
    const lines = await openFixGrammar();
    const line = 'bindsym --no-repeat CmdOrCtrl+Shift+G exec parlex --run-command builtin.fix_grammar';
    await within(lines).findByText((_, element) => element?.tagName === 'PRE' && element.textContent === line);
    expect(callsOf('get_desktop_shortcut_lines')).toEqual([
      { action: 'run-command', commandId: 'builtin.fix_grammar', accelerator: 'CmdOrCtrl+Shift+G' },
    ]);
    fireEvent.click(within(lines).getByRole('button', { name: 'Copy the lines' }));
    await within(lines).findByRole('button', { name: 'Copied' });
    expect(callsOf('write_clipboard')).toEqual([{ text: `${line}\n` }]);
    expect(screen.queryByTestId('shortcut-notes')).toBeNull();
  });

  test("on GNOME the command's row adds its own entry, named after the command", async () => {
    host(GNOME);
    const entry = await openFixGrammar();
    fireEvent.click(await within(entry).findByRole('button', { name: "Add to GNOME's keyboard shortcuts" }));
    await within(entry).findByText('GNOME runs Parlex when you press these keys.');
    expect(callsOf('add_desktop_shortcut')).toEqual([
      { action: 'run-command', commandId: 'builtin.fix_grammar', accelerator: 'CmdOrCtrl+Shift+G', name: 'Parlex: Fix grammar' },
    ]);
  });

  test('where Parlex takes its shortcuts itself, the row has neither', async () => {
    host(X11);
    render(<CommandsPage />);
    await act(async () => {});
    fireEvent.click(screen.getByRole('button', { name: /Fix grammar/ }));
    await act(async () => {});
    expect(screen.queryByTestId('desktop-shortcut-run-command')).toBeNull();
  });
});

describe("where the desktop binds Parlex's shortcuts and answers later (the portal)", () => {
  beforeEach(() =>
    setShortcutOutcomes([
      { accelerator: 'CmdOrCtrl+Shift+Space', failure: null, keys: 'Alt+D' },
      { accelerator: 'CmdOrCtrl+Shift+K', failure: 'refused', keys: null },
      { accelerator: 'CmdOrCtrl+Shift+G', failure: null, keys: 'Alt+G' },
      { accelerator: 'CmdOrCtrl+Shift+P', failure: null, keys: 'Shift+Ctrl+p' },
    ]),
  );
  const row = (action: string) => screen.findByTestId(`shortcut-row-${action}`);

  test("each row says the keys the desktop bound, or that it refused the binding", async () => {
    host({ shortcutSource: 'portal', remoteControl: false });
    render(<ShortcutsPage />);
    within(await row('dictation_toggle')).getByText('The desktop runs this shortcut on Alt+D.');
    const palette = await row('command_palette');
    within(palette).getByText('The desktop refused this shortcut. Record other keys to ask it again.');
    expect(within(palette).queryByTestId('desktop-keys')).toBeNull();
  });

  test("a switched-off binding, or one on other keys, has no answer to show; a command's row has its own", async () => {
    host({ shortcutSource: 'portal', remoteControl: false });
    useSettingsStore.setState({
      hotkeys: DEFAULT_HOTKEYS.map((b) =>
        b.action === 'dictation_toggle' ? { ...b, enabled: false } : b.action === 'command_palette' ? { ...b, accelerator: 'Alt+K' } : b,
      ),
    });
    render(<ShortcutsPage />);
    await act(async () => {});
    expect(screen.queryByTestId('desktop-keys')).toBeNull();
    expect(screen.queryByTestId('shortcut-notes')).toBeNull();
    cleanup();

    render(<CommandsPage />);
    await act(async () => {});
    fireEvent.click(screen.getByRole('button', { name: /Fix grammar/ }));
    expect((await screen.findByTestId('desktop-keys')).textContent).toBe('The desktop runs this shortcut on Alt+G.');
    cleanup();
  });

  test('keys the desktop bound as they were recorded are not said again, however it spells them', async () => {
    host({ shortcutSource: 'portal', remoteControl: false });
    render(<CommandsPage />);
    await act(async () => {});
    fireEvent.click(screen.getByRole('button', { name: /Polish text/ }));
    await act(async () => {});
    expect(screen.queryByTestId('desktop-keys')).toBeNull();
  });

  test('in French and in Spanish', async () => {
    host({ shortcutSource: 'portal', remoteControl: false });
    setCurrentLanguage('fr');
    render(<ShortcutsPage />);
    await screen.findByText('Le bureau déclenche ce raccourci avec Alt+D.');
    screen.getByText("Le bureau a refusé ce raccourci. Enregistrez d'autres touches pour le lui redemander.");
    cleanup();
    setCurrentLanguage('es');
    render(<ShortcutsPage />);
    await screen.findByText('El escritorio activa este atajo con Alt+D.');
    screen.getByText('El escritorio rechazó este atajo. Graba otras teclas para volver a pedírselo.');
  });
});

describe('the line naming where the shortcuts come from', () => {
  test.each([
    ['grab', 'Parlex takes these shortcuts itself.'],
    ['portal', "These shortcuts go through the desktop's global shortcuts."],
    ['kglobalaccel', "These shortcuts go through KDE's global shortcuts."],
    ['desktopSettings', "These shortcuts go through GNOME's keyboard shortcuts."],
    ['desktopLines', "These shortcuts go through Sway's key bindings."],
  ] as const)('%s', async (shortcutSource, text) => {
    host({ shortcutSource, remoteControl: false });
    render(<ShortcutsPage />);
    expect((await screen.findByTestId('shortcut-source')).textContent).toBe(text);
  });

  test('is said in every language, and is left out where no source can be had', async () => {
    for (const language of UI_LANGUAGES) {
      const texts = ShortcutSourceValues.map((source) => t(`shortcuts.source.${source}`, undefined, language));
      expect(new Set(texts).size).toBe(ShortcutSourceValues.length);
      for (const text of texts) expect(text).not.toMatch(/^shortcuts\./);
    }
    host({ shortcutSource: null, remoteControl: false });
    render(<ShortcutsPage />);
    await act(async () => {});
    expect(callsOf('get_desktop_features')).toHaveLength(1);
    expect(screen.queryByTestId('shortcut-source')).toBeNull();
  });
});

test('where Parlex takes its shortcuts itself, the page is as it always was', async () => {
  host(X11);
  render(<ShortcutsPage />);
  await act(async () => {});
  expect(callsOf('get_desktop_features')).toHaveLength(1);
  expect(screen.queryByTestId('desktop-shortcut-toggle-dictation')).toBeNull();
  screen.getByText('Hold to dictate into the current app.');
});

describe('the permission lists', () => {
  test('say what GNOME on Wayland does itself, and need no key grabs there to get started', async () => {
    host(GNOME);
    render(<PermissionsPage />);
    await screen.findByRole('listitem', { name: 'Remote control' });
    screen.getByText('Remote control permission: asked the first time Parlex pastes into an application');
    within(screen.getByRole('listitem', { name: 'Keyboard shortcuts' })).getByText(/dictation starts on one press/);
    expect(screen.queryByRole('listitem', { name: 'Global shortcuts' })).toBeNull();
    cleanup();

    render(<Onboarding />);
    await screen.findByRole('listitem', { name: 'Remote control' });
    await act(async () => useSettingsStore.getState().setPermissions({ accessibility: 'granted', input_monitoring: 'not_determined', microphone: 'granted', notifications: 'denied' }));
    expect((screen.getByRole('button', { name: 'Get started' }) as HTMLButtonElement).disabled).toBe(false);
  });

  test("on Sway they send the user to the Shortcuts page's lines", async () => {
    host(SWAY);
    render(<PermissionsPage />);
    within(await screen.findByRole('listitem', { name: 'Keyboard shortcuts' })).getByText(/add their lines from the Shortcuts page/);
    expect(screen.queryByRole('listitem', { name: 'Remote control' })).toBeNull();
    expect(screen.queryByRole('listitem', { name: 'Global shortcuts' })).toBeNull();
  });

  test('on X11 they keep the global shortcuts row and nothing more', async () => {
    host(X11);
    render(<PermissionsPage />);
    await screen.findByRole('listitem', { name: 'Global shortcuts' });
    await act(async () => {});
    expect(screen.queryByRole('listitem', { name: 'Remote control' })).toBeNull();
    expect(screen.queryByRole('listitem', { name: 'Keyboard shortcuts' })).toBeNull();
  });
});
