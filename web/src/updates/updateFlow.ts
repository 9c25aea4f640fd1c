// The update flow shared by the background check and the About page: check, tell, download, install,
// then restart (manual check) or ask for a restart (background check).
import type { UpdateOffer } from '../native/updates';

export type UpdateStage = 'checking' | 'downloading' | 'installing';

export type UpdateResult =
  | { kind: 'upToDate' }
  | { kind: 'installed'; version: string }
  | { kind: 'packageManaged'; version: string }
  | { kind: 'error'; message: string };

export interface UpdateService {
  check(): Promise<UpdateOffer | null>;
  download(): Promise<void>;
  install(): Promise<void>;
  restart(): Promise<void>;
}

export interface UpdateFlowOptions {
  /** Background check: notifications and a console warning; manual check: the restart. */
  background: boolean;
  onStage?: (stage: UpdateStage) => void;
}

export interface UpdateFlowDeps {
  service: UpdateService;
  t: (key: string, vars?: Record<string, string>) => string;
  notify: (title: string, body: string) => Promise<void>;
  /** Resolves once no dictation, command run or unsaved edit is in progress. */
  untilIdle: () => Promise<void>;
}

function messageOf(failure: unknown): string {
  if (failure instanceof Error && failure.message !== '') return failure.message;
  return String(failure);
}

async function runFlow(options: UpdateFlowOptions, deps: UpdateFlowDeps): Promise<UpdateResult> {
  const { service, t, notify, untilIdle } = deps;
  const { background, onStage } = options;
  try {
    onStage?.('checking');
    const offer = await service.check();
    if (!offer) return { kind: 'upToDate' };
    const { version } = offer;
    if (offer.packageManaged) {
      if (background) await notify(t('updater.availableTitle'), t('updater.packageManaged', { version }));
      return { kind: 'packageManaged', version };
    }
    if (background) await notify(t('updater.availableTitle'), t('updater.available', { version }));
    onStage?.('downloading');
    await service.download();
    onStage?.('installing');
    // Replacing Parlex, and above all restarting it, waits for the user's work in progress.
    await untilIdle();
    await service.install();
    if (background) {
      await notify(t('updater.readyTitle'), t('updater.restartToFinish'));
    } else {
      await untilIdle();
      await service.restart();
    }
    return { kind: 'installed', version };
  } catch (failure) {
    const message = messageOf(failure);
    if (background) console.warn('Update check failed:', message);
    return { kind: 'error', message };
  }
}

let latest: Promise<unknown> = Promise.resolve();

/**
 * Runs the update flow. Flows never overlap: one asked for while another runs starts once that one
 * has ended, so a manual check waits for the background check instead of racing it.
 */
export function runUpdateFlow(options: UpdateFlowOptions, deps: UpdateFlowDeps): Promise<UpdateResult> {
  const run = latest.then(() => runFlow(options, deps));
  latest = run;
  return run;
}
