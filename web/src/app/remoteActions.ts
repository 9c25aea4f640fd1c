// Requests from the command line (`parlex --toggle-dictation`, `--dictation-press`,
// `--dictation-release`, `--palette`), which the host queues for the main page: taken when it says
// some are waiting, and once at start for those that arrived while the page was loading.
import { openPaletteFromShortcut } from '../commands/shortcutActions';
import { toggleDictation } from '../dictation/controller';
import { call } from '../native/host';
import { dictationKey } from '../shortcuts/registration';
import type { ListenerGroup } from './listenerGroup';

function work(action: unknown): (() => Promise<void>) | undefined {
  if (action === 'toggle-dictation') return toggleDictation;
  if (action === 'dictation-press') return () => dictationKey('Pressed');
  if (action === 'dictation-release') return () => dictationKey('Released');
  if (action === 'palette') return openPaletteFromShortcut;
  return undefined;
}

async function takeRemoteActions(): Promise<void> {
  let actions: unknown;
  try {
    actions = await call('take_remote_actions');
  } catch (error) {
    console.warn('take_remote_actions failed:', error);
    return;
  }
  if (!Array.isArray(actions)) return;
  for (const action of actions) {
    const run = work(action);
    if (!run) {
      console.warn('Unknown remote action:', action);
      continue;
    }
    // One after the other: a start and a stop sent in a row stay in that order.
    await run().catch((error) => console.warn(`Remote action ${action} failed:`, error));
  }
}

export function takeRemoteActionsWhenAsked(listeners: ListenerGroup): void {
  // The listener is connected before the first take reaches the host (both wait for the same host
  // object, the listener first), so no request falls between the two.
  listeners.add('remote-actions', () => void takeRemoteActions());
  void takeRemoteActions();
}
