// The native host's signed-update steps. Each step answers later, through the `update-answer` event
// that carries the request's id.
import { listen } from './bridge';

/** What the feed offers when it has a newer version than the one running. */
export interface UpdateOffer {
  version: string;
  /** Installed by the system's package manager: Parlex does not replace it. */
  packageManaged: boolean;
}

type UpdateAnswer = { requestId: number } & ({ ok: unknown } | { error: string });

interface UpdateHost {
  updateOp(op: string, argsJson: string, cb: (answerJson: string) => void): void;
}

let nextRequestId = 1;
const waiting = new Map<number, (answer: UpdateAnswer) => void>();
let relay: Promise<() => void> | null = null;

function ensureRelay(): Promise<() => void> {
  relay ??= listen<UpdateAnswer>('update-answer', (answer) => {
    const settle = waiting.get(answer.requestId);
    waiting.delete(answer.requestId);
    settle?.(answer);
  });
  return relay;
}

async function host(): Promise<UpdateHost> {
  const published = window.__parlexHost;
  if (!published) throw new Error('native host unavailable');
  return (await published) as unknown as UpdateHost;
}

function started(answerJson: string): void {
  const answer = JSON.parse(answerJson) as { ok: unknown } | { error: string };
  if ('error' in answer) throw new Error(answer.error);
}

/** Runs one step and resolves with its result, or rejects with the host's reason. */
async function step<T>(op: 'check' | 'download' | 'install'): Promise<T> {
  await ensureRelay();
  const h = await host();
  const requestId = nextRequestId++;
  return new Promise<T>((resolve, reject) => {
    waiting.set(requestId, (answer) => {
      if ('error' in answer) reject(new Error(answer.error));
      else resolve(answer.ok as T);
    });
    h.updateOp(op, JSON.stringify({ requestId }), (answerJson) => {
      try {
        started(answerJson);
      } catch (error) {
        waiting.delete(requestId);
        reject(error);
      }
    });
  });
}

/** Reads the feed: the offer when it has a newer version, else null. */
export function checkForUpdate(): Promise<UpdateOffer | null> {
  return step<UpdateOffer | null>('check');
}

/** Downloads the offered file beside the installation and verifies its signature. */
export async function downloadUpdate(): Promise<void> {
  await step('download');
}

/** Puts the verified file in place of the installed one. */
export async function installUpdate(): Promise<void> {
  await step('install');
}

/** Ends Parlex and starts the installed version. */
export async function restartParlex(): Promise<void> {
  const h = await host();
  await new Promise<void>((resolve, reject) =>
    h.updateOp('restart', '{}', (answerJson) => {
      try {
        started(answerJson);
        resolve();
      } catch (error) {
        reject(error);
      }
    }),
  );
}
