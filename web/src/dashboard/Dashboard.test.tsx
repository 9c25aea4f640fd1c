import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { invoke, resetFakeHost } from '../app/fakeHost';
import { readHistory } from '../history/historyStore';
import { usePendingRecordings } from '../history/pendingRecordings';
import { useHistoryStore } from '../history/useHistoryStore';
import { setCurrentLanguage } from '../locales/i18n';
import { DEFAULT_HOTKEYS } from '../shortcuts/defaultBindings';
import type { DashboardTab } from '../store/types';
import { useSettingsStore } from '../store/useSettingsStore';
import { Dashboard } from './Dashboard';


MotionGlobalConfig.skipAnimations = true;

const store = () => useSettingsStore.getState();

beforeEach(() => {
  resetFakeHost();
  vi.stubGlobal('Notification', { permission: 'default' });
  useSettingsStore.setState({
    dashboardTab: 'home',
    dictionary: [],
    hotkeys: [...DEFAULT_HOTKEYS],
    privacy: { cloudSyncEnabled: false },
    uiLanguage: 'en',
  });
  useHistoryStore.setState({ enabled: true, entries: [] });
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  setCurrentLanguage('en');
});

function showTab(tab: string) {
  useSettingsStore.setState({ dashboardTab: tab as DashboardTab });
  return render(<Dashboard />);
}

describe('shell', () => {
  test('each navigation entry shows its page and marks itself current; an unknown tab shows Home', () => {
    showTab('nonsense');
    expect(screen.getByRole('heading', { name: 'Welcome to Parlex' })).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Dictionary' }));
    expect(store().dashboardTab).toBe('dictionary');
    expect(screen.getByRole('button', { name: 'Dictionary' }).getAttribute('aria-current')).toBe('page');
    expect(screen.getByText('No words yet. Add vocabulary Parlex should recognize.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Home' }).getAttribute('aria-current')).toBeNull();
  });

  test('choosing a language re-renders every text at once, the language names included, and stores it', async () => {
    showTab('privacy');
    fireEvent.click(screen.getByRole('combobox', { name: 'Interface language' }));
    fireEvent.click(screen.getByRole('option', { name: 'Spanish' }));

    expect(store().uiLanguage).toBe('es');
    expect(screen.getByRole('button', { name: 'Privacidad' }).getAttribute('aria-current')).toBe('page');
    expect(screen.getByRole('button', { name: 'Ocultar en la bandeja del sistema' })).toBeTruthy();
    const select = screen.getByRole('combobox', { name: 'Idioma de la interfaz' });
    expect(select.textContent).toBe('Español');
    fireEvent.click(select);
    expect(within(screen.getByRole('listbox')).getAllByRole('option').map((o) => o.textContent)).toEqual([
      'Inglés',
      'Francés',
      'Español',
    ]);
    expect(JSON.parse(localStorage.getItem('orvik-app-v1')!).state.uiLanguage).toBe('es');
  });

  test('the hide button puts the dashboard away to the bar', async () => {
    showTab('home');
    fireEvent.click(screen.getByRole('button', { name: 'Hide to tray' }));
    await waitFor(() => expect(invoke.mock.calls.map(([name]) => name)).toContain('present_presence_bar'));
    expect(store().windowMode).toBe('bar');
  });
});

describe('Home', () => {
  test.each([
    ['the default bindings', DEFAULT_HOTKEYS, ['Ctrl+Shift+Space', 'Ctrl+Shift+K']],
    [
      'the dictation binding disabled',
      DEFAULT_HOTKEYS.map((b) => (b.action === 'dictation_toggle' ? { ...b, enabled: false } : b)),
      ['Ctrl+Shift+K'],
    ],
    ['no bindings', [], []],
  ])('with %s the cards show the badges %j', (_name, hotkeys, badges) => {
    useSettingsStore.setState({ hotkeys: [...hotkeys] });
    showTab('home');
    const shown = screen.queryAllByText(/^(Ctrl|Super|Alt|Shift)\+/).map((badge) => badge.textContent);
    expect(shown).toEqual(badges);
  });

  test('recent dictations newest first; Copy puts the text on the clipboard and says so; a failed copy says that', async () => {
    useHistoryStore.getState().addEntry('older text', '/usr/bin/gedit', Date.now() - 60_000);
    useHistoryStore.getState().addEntry('newer text', '', Date.now());
    showTab('home');
    const list = screen.getByRole('region', { name: 'Recent dictations' });
    const rows = within(list).getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('p')!.textContent)).toEqual(['newer text', 'older text']);
    expect(rows[0].textContent).toContain('Unknown app');
    expect(rows[1].textContent).toContain('gedit');

    fireEvent.click(within(rows[1]).getByRole('button', { name: 'Copy' }));
    await waitFor(() => expect(within(rows[1]).getByRole('button', { name: 'Copied' })).toBeTruthy());
    expect(invoke).toHaveBeenCalledWith('write_clipboard', { text: 'older text' });

    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    invoke.mockRejectedValueOnce(new Error('clipboard owner gone'));
    fireEvent.click(within(rows[0]).getByRole('button', { name: 'Copy' }));
    expect(await within(rows[0]).findByRole('alert')).toHaveProperty('textContent', 'Could not copy. Please try again.');

    fireEvent.click(screen.getByRole('button', { name: 'Clear history' }));
    expect(screen.getByText('Your last 20 dictations will appear here, so nothing you say is lost.')).toBeTruthy();
  });

  test('recordings not sent yet come first, with their length, time and application; Discard deletes one', async () => {
    const keptAt = Date.now() - 5 * 60_000;
    usePendingRecordings.setState({
      entries: [
        { id: '1700000000002-0000000b', appIdentifier: '/usr/bin/gedit', language: 'auto', durationMs: 42_400, keptAt, onDisk: true },
        { id: '1700000000001-0000000a', appIdentifier: '', language: 'fr', durationMs: 125_000, keptAt, onDisk: true },
      ],
    });
    useHistoryStore.getState().addEntry('typed before', '/usr/bin/gedit');
    showTab('home');
    const headings = screen.getAllByRole('heading', { level: 2 }).map((heading) => heading.textContent);
    expect(headings.indexOf('Not sent yet')).toBeLessThan(headings.indexOf('Recent dictations'));
    const rows = within(screen.getByRole('region', { name: 'Not sent yet' })).getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('p')!.textContent)).toEqual(['Recording of 0:42', 'Recording of 2:05']);
    expect(rows[0].textContent).toContain('gedit');
    expect(rows[1].textContent).toContain('Unknown app');
    expect(within(rows[0]).getByRole('button', { name: 'Try again' })).toBeTruthy();

    fireEvent.click(within(rows[1]).getByRole('button', { name: 'Discard' }));
    await waitFor(() => expect(invoke).toHaveBeenCalledWith('discard_pending_recording', { id: '1700000000001-0000000a' }));
    expect(within(screen.getByRole('region', { name: 'Not sent yet' })).getAllByRole('listitem')).toHaveLength(1);

    act(() => useHistoryStore.getState().setEnabled(false));
    expect(screen.queryByRole('region', { name: 'Not sent yet' })).toBeNull();
    usePendingRecordings.setState({ entries: [] });
  });

  test('stored entries whose time is infinite or past the last date are left out and Home shows the rest', () => {
    const now = Date.now();
    useHistoryStore.setState(
      readHistory(
        `{"enabled": true, "entries": [{"text": "newer text", "at": ${now}}, {"text": "timeless", "at": 1e999}, {"text": "far future", "at": 1e300}, {"text": "older text", "at": ${now - 60_000}}]}`,
      ),
    );
    showTab('home');
    expect(screen.getByRole('heading', { name: 'Welcome to Parlex' })).toBeTruthy();
    const rows = within(screen.getByRole('region', { name: 'Recent dictations' })).getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('p')!.textContent)).toEqual(['newer text', 'older text']);
  });
});

describe('Dictionary', () => {
  const field = () => screen.getByPlaceholderText('e.g. Convex, Velora, Parlex') as HTMLInputElement;
  const entries = () => screen.queryAllByRole('listitem').map((item) => item.textContent);
  const type = (text: string) => fireEvent.change(field(), { target: { value: text } });

  test('adds trimmed words, refuses a case duplicate quietly, removes only the chosen entry', () => {
    showTab('dictionary');
    const add = screen.getByRole('button', { name: 'Add' }) as HTMLButtonElement;
    type('   ');
    expect(add.disabled).toBe(true);

    type('  Velora  ');
    fireEvent.submit(field());
    type('Kubernetes');
    fireEvent.click(add);
    type('VELORA');
    fireEvent.submit(field());
    expect(field().value).toBe('');
    expect(store().dictionary).toEqual(['Velora', 'Kubernetes']);
    type('Parlex');
    fireEvent.submit(field());
    expect(entries()).toEqual(['Velora', 'Kubernetes', 'Parlex']);

    fireEvent.click(screen.getByRole('button', { name: 'Remove Kubernetes' }));
    expect(store().dictionary).toEqual(['Velora', 'Parlex']);
  });
});

describe('Privacy', () => {
  test('cloud sync is shown as not available, off even when stored on; the history switch clears the history', () => {
    useSettingsStore.setState({ privacy: { cloudSyncEnabled: true } });
    useHistoryStore.getState().addEntry('kept', '', 1);
    showTab('privacy');
    const cloud = screen.getByRole('switch', { name: 'Cloud sync' }) as HTMLButtonElement;
    expect(cloud.disabled).toBe(true);
    expect(cloud.getAttribute('aria-checked')).toBe('false');
    expect(screen.getByText('Not available yet')).toBeTruthy();

    fireEvent.click(screen.getByRole('switch', { name: 'Keep dictation history' }));
    expect(useHistoryStore.getState()).toMatchObject({ enabled: false, entries: [] });
  });
});

describe('Start at login', () => {
  const FILE = '/home/ana/.config/autostart/parlex.desktop';
  let onDisk: boolean | null;
  let writable: boolean;

  beforeEach(() => {
    onDisk = false;
    writable = true;
    invoke.mockImplementation(async (command, args) => {
      if (command === 'get_start_at_login') return { enabled: onDisk, file: FILE };
      if (command !== 'set_start_at_login') return null;
      if (!writable) throw new Error(`${FILE} cannot be written`);
      onDisk = Boolean(args?.enabled);
      return { enabled: onDisk, file: FILE };
    });
  });

  const loginSwitch = () => screen.getByRole('switch', { name: 'Start at login' }) as HTMLButtonElement;
  const checked = () => loginSwitch().getAttribute('aria-checked');

  test('shows the entry on disk, writes and removes it, and reads it again when the window gets the focus', async () => {
    onDisk = true;
    showTab('privacy');
    await waitFor(() => expect(checked()).toBe('true'));

    fireEvent.click(loginSwitch());
    await waitFor(() => expect(checked()).toBe('false'));
    expect(invoke).toHaveBeenCalledWith('set_start_at_login', { enabled: false });
    expect(onDisk).toBe(false);
    fireEvent.click(loginSwitch());
    await waitFor(() => expect(checked()).toBe('true'));

    onDisk = false; // removed by hand
    act(() => void window.dispatchEvent(new Event('focus')));
    await waitFor(() => expect(checked()).toBe('false'));
  });

  test('a change that fails says so in the interface language and the switch keeps the real state', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    writable = false;
    useSettingsStore.setState({ uiLanguage: 'fr' });
    setCurrentLanguage('fr');
    showTab('privacy');
    const frenchSwitch = () => screen.getByRole('switch', { name: "Lancer à l'ouverture de session" }) as HTMLButtonElement;
    await waitFor(() => expect(frenchSwitch().disabled).toBe(false));

    fireEvent.click(frenchSwitch());
    expect((await screen.findByRole('alert')).textContent).toBe(
      `Parlex n'a pas pu modifier son entrée de démarrage ${FILE}. Vérifiez que vous pouvez écrire dans son dossier.`,
    );
    expect(frenchSwitch().getAttribute('aria-checked')).toBe('false');
    expect(frenchSwitch().disabled).toBe(false);
  });

  test('an entry that cannot be read shows the switch off with the reason', async () => {
    onDisk = null;
    showTab('privacy');
    expect((await screen.findByRole('alert')).textContent).toContain(`cannot read its login entry ${FILE}`);
    expect(checked()).toBe('false');
  });
});

describe('Providers', () => {
  test('edits are stored as typed, an emptied tone included', () => {
    showTab('providers');
    const tone = screen.getByPlaceholderText('natural');
    fireEvent.change(tone, { target: { value: '' } });
    expect(store().providers.defaultTone).toBe('');
    fireEvent.change(screen.getByRole('textbox', { name: 'Email signature' }), { target: { value: 'Best,\nSam ' } });
    expect(store().providers.emailSignature).toBe('Best,\nSam ');
    fireEvent.click(screen.getByRole('switch', { name: 'Polish dictation with AI' }));
    expect(store().providers.polishDictation).toBe(false);
    fireEvent.click(screen.getByRole('combobox', { name: 'Dictation language' }));
    fireEvent.click(screen.getByRole('option', { name: 'German' }));
    expect(store().providers.language).toBe('de');
  });
});

describe('About', () => {
  test.each([
    ['the host answers', true, 'Current version: 0.1.1'],
    ['the host is not there', false, 'Current version: —'],
  ])('when %s the version shows as it should', async (_name, hostThere, text) => {
    const published = window.__parlexHost;
    if (!hostThere) window.__parlexHost = undefined;
    try {
      showTab('about');
      await act(async () => undefined);
      expect(screen.getByText((_, element) => element?.tagName === 'P' && element.textContent === text)).toBeTruthy();
    } finally {
      window.__parlexHost = published;
    }
  });
});
