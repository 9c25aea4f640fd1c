import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { resetFakeHost } from '../app/fakeHost';
import { setCurrentLanguage } from '../locales/i18n';
import * as updates from '../native/updates';
import { AboutPage } from './pages/AboutPage';

vi.mock('../native/updates', () => ({
  checkForUpdate: vi.fn(),
  downloadUpdate: vi.fn(),
  installUpdate: vi.fn(),
  restartParlex: vi.fn(),
}));

const service = vi.mocked(updates);

/** A promise the test settles by hand. */
function pending<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const checkButton = () => screen.getByRole('button', { name: /Check for updates|Rechercher|Buscar/ });
/** Whether the button says it is checking: it takes no press then, and keeps the focus. */
const checking = () => checkButton().getAttribute('aria-disabled') === 'true';
const status = () => screen.queryByRole('status')?.textContent ?? null;
const settle = () => act(async () => undefined);

beforeEach(() => {
  resetFakeHost();
  for (const fn of Object.values(service)) fn.mockReset();
  service.downloadUpdate.mockResolvedValue(undefined);
  service.installUpdate.mockResolvedValue(undefined);
  service.restartParlex.mockResolvedValue(undefined);
});

afterEach(() => {
  cleanup();
  setCurrentLanguage('en');
});

describe('the About page', () => {
  test('shows the note, the version and no status before a check', async () => {
    render(<AboutPage />);
    await settle();
    expect(screen.getByText('Parlex keeps itself up to date automatically. You can also check manually.')).toBeTruthy();
    expect(screen.getByText('0.1.1')).toBeTruthy();
    expect(status()).toBeNull();
  });

  test('walks through the stages of a newer version, restarts, and ends on the restart text', async () => {
    const check = pending<updates.UpdateOffer | null>();
    const download = pending<void>();
    service.checkForUpdate.mockReturnValue(check.promise);
    service.downloadUpdate.mockReturnValue(download.promise);
    render(<AboutPage />);
    checkButton().focus();
    fireEvent.click(checkButton());
    expect(status()).toBe('Checking for updates…');
    expect(checking()).toBe(true);
    fireEvent.click(checkButton());
    expect(document.activeElement).toBe(checkButton());
    expect(checkButton().querySelector('svg')?.getAttribute('class')).toContain('animate-spin');

    await act(async () => check.resolve({ version: '0.2.0', packageManaged: false }));
    expect(status()).toBe('Downloading update…');
    await act(async () => download.resolve());
    await settle();
    expect(service.installUpdate).toHaveBeenCalled();
    expect(service.restartParlex).toHaveBeenCalled();
    expect(status()).toBe('Restart Parlex to finish updating.');
    expect(service.checkForUpdate).toHaveBeenCalledOnce();
    expect(checking()).toBe(false);
  });

  test.each([
    ['en', null, 'You are on the latest version.'],
    ['en', 'unreachable', 'Could not check for updates. Please try again later.'],
    ['en', { version: '0.2.0', packageManaged: true }, "Version 0.2.0 is available. Update Parlex with your system's package manager."],
    ['fr', null, 'Vous utilisez la dernière version.'],
    ['fr', { version: '0.2.0', packageManaged: true }, 'La version 0.2.0 est disponible. Mettez Parlex à jour avec le gestionnaire de paquets de votre système.'],
    ['es', 'unreachable', 'No se pudieron buscar actualizaciones. Inténtalo de nuevo más tarde.'],
    ['es', { version: '0.2.0', packageManaged: true }, 'La versión 0.2.0 está disponible. Actualiza Parlex con el gestor de paquetes de tu sistema.'],
  ])('in %s, a check that finds %j ends on "%s"', async (language, found, text) => {
    setCurrentLanguage(language);
    if (found === 'unreachable') service.checkForUpdate.mockRejectedValue(new Error('the update server cannot be reached'));
    else service.checkForUpdate.mockResolvedValue(found as updates.UpdateOffer | null);
    render(<AboutPage />);
    fireEvent.click(checkButton());
    await settle();
    expect(status()).toBe(text);
    expect(checking()).toBe(false);
    expect(service.downloadUpdate).not.toHaveBeenCalled();
  });

  test('leaving the page and coming back shows neither the status nor a running check', async () => {
    const check = pending<updates.UpdateOffer | null>();
    service.checkForUpdate.mockReturnValue(check.promise);
    const first = render(<AboutPage />);
    fireEvent.click(checkButton());
    first.unmount();
    render(<AboutPage />);
    await act(async () => check.resolve(null));
    expect(status()).toBeNull();
    expect(checking()).toBe(false);
  });
});
