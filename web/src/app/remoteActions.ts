// Requests from the command line (`parlex --toggle-dictation`, `--dictation-press`,
// `--dictation-release`, `--palette`, `--run-command ID`), which the host queues for the main page:
// taken when it says some are waiting, and once at start for those that arrived while the page was
// loading.
import { boundCommand, openPaletteFromShortcut, runCommandFromShortcut } from '../commands/shortcutActions';
import { toggleDictation } from '../dictation/controller';
import { call } from '../native/host';
import { dictationKey } from '../shortcuts/registration';
import type { ListenerGroup } from './listenerGroup';

/** A command the desktop's key names by its id, run as its own shortcut runs it. */
async function runCommand(commandId: unknown): Promise<void> {
  const command = typeof commandId === 'string' ? boundCommand(commandId) : undefined;
  // A key left bound to a command since deleted.
  if (!command) throw new Error(`no command ${String(commandId)}`);
  await runCommandFromShortcut(command);
}

function work(request: unknown): (() => Promise<void>) | undefined {
  const { action, commandId }: { action?: unknown; commandId?: unknown } =
    typeof request === 'object' && request !== null ? request : {};
  if (action === 'toggle-dictation') return toggleDictation;
  if (action === 'dictation-press') return () => dictationKey('Pressed');
  if (action === 'dictation-release') return () => dictationKey('Released');
  if (action === 'palette') return openPaletteFromShortcut;
  if (action === 'run-command') return () => runCommand(commandId);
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
  for (const request of actions) {
    const run = work(request);
    if (!run) {
      console.warn('Unknown remote action:', request);
      continue;
    }
    // One after the other: a start and a stop sent in a row stay in that order.
    await run().catch((error) => console.warn(`Remote action ${JSON.stringify(request)} failed:`, error));
  }
}

export function takeRemoteActionsWhenAsked(listeners: ListenerGroup): void {
  // The listener is connected before the first take reaches the host (both wait for the same host
  // object, the listener first), so no request falls between the two.
  listeners.add('remote-actions', () => void takeRemoteActions());
  void takeRemoteActions();
}
