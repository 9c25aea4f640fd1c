// The AI service panel of the Providers page and of onboarding: whether the AI backend answers and
// has a service set up, with the way to each next step. For the local backend: start it, run it at
// login, open its settings file's folder. The status is read when the panel shows and whenever the
// window gets the focus back (the settings file may have been edited meanwhile).
import { CircleCheck, KeyRound, LoaderCircle, PowerOff, TriangleAlert } from 'lucide-react';
import { useCallback, useRef, useState } from 'react';
import { readAiStatus, type ConnectionCheck } from '../dictation/aiBackend';
import { useTranslation } from '../locales/i18n';
import {
  openLocalBackendSettings,
  readLocalBackend,
  setLocalBackendAtLogin,
  startLocalBackend,
  type LocalBackend,
} from '../native/localBackend';
import { Button } from '../ui/Button';
import { cn } from '../ui/cn';
import { useRereadOnFocus } from '../ui/useRereadOnFocus';
import { checkMessage, stateFromFailure, stateFromStatus, type AiServiceState } from './aiService';
import { ToggleRow } from './pageElements';

/** How long a backend that was just started gets to answer: polls, and the pause between them. */
export const START_POLLS = 20;
export const START_POLL_MS = 500;

type Work = 'reading' | 'starting' | 'checking' | 'switching' | null;
type LocalService = Extract<LocalBackend, { local: true }>;

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function readState(): Promise<AiServiceState> {
  try {
    return stateFromStatus(await readAiStatus());
  } catch (failure) {
    return stateFromFailure(failure);
  }
}

/** The state once a backend that was just started answers, or still not running after the polls. */
async function stateAfterStart(): Promise<AiServiceState> {
  for (let poll = 0; poll < START_POLLS; poll++) {
    const state = await readState();
    if (state.kind !== 'notRunning') return state;
    await sleep(START_POLL_MS);
  }
  return { kind: 'notRunning' };
}

function StateIcon({ kind }: { kind: AiServiceState['kind'] }) {
  const props = { size: 18, 'aria-hidden': true, className: 'mt-0.5 shrink-0' } as const;
  switch (kind) {
    case 'reading':
      return <LoaderCircle {...props} className={cn(props.className, 'animate-spin text-muted-foreground')} />;
    case 'connected':
      return <CircleCheck {...props} className={cn(props.className, 'text-primary')} />;
    case 'unconfigured':
      return <KeyRound {...props} className={cn(props.className, 'text-destructive')} />;
    case 'notRunning':
      return <PowerOff {...props} className={cn(props.className, 'text-destructive')} />;
    case 'unreadable':
      return <TriangleAlert {...props} className={cn(props.className, 'text-destructive')} />;
  }
}

export function AiServiceStatus({
  onStateChange,
  withNotice = false,
}: {
  onStateChange?: (state: AiServiceState) => void;
  /** Adds where models and key are kept: on the hosted backend, or in the local backend's file. */
  withNotice?: boolean;
}) {
  const { t } = useTranslation();
  const [state, setState] = useState<AiServiceState>({ kind: 'reading' });
  const [service, setService] = useState<LocalService | null>(null);
  const [check, setCheck] = useState<ConnectionCheck | null>(null);
  const [work, setWork] = useState<Work>('reading');
  const [alert, setAlert] = useState<string | null>(null);
  const mounted = useRef(true);
  const working = useRef(false);
  const stateListener = useRef(onStateChange);
  stateListener.current = onStateChange;

  const show = useCallback((next: AiServiceState, backend?: LocalBackend | null) => {
    if (!mounted.current) return;
    setState(next);
    if (backend !== undefined) setService(backend?.local ? backend : null);
    stateListener.current?.(next);
  }, []);

  /** Runs one piece of work at a time; the buttons are disabled meanwhile. */
  const run = useCallback(async (kind: Exclude<Work, null>, job: () => Promise<void>) => {
    if (working.current) return;
    working.current = true;
    setWork(kind);
    setAlert(null);
    try {
      await job();
    } finally {
      working.current = false;
      if (mounted.current) setWork(null);
    }
  }, []);

  const reread = useCallback(
    () =>
      run('reading', async () => {
        const [next, backend] = await Promise.all([readState(), readLocalBackend().catch(() => null)]);
        show(next, backend);
      }),
    [run, show],
  );
  useRereadOnFocus(reread, mounted);


  /** Asks the host for a change to the local backend, then waits for the backend to answer when it was started. */
  const changeService = (kind: 'starting' | 'switching', change: () => Promise<LocalBackend>, started: boolean, failedKey: string) =>
    run(kind, async () => {
      let backend: LocalBackend;
      try {
        backend = await change();
      } catch (failure) {
        console.warn('Local AI backend change failed:', failure);
        if (mounted.current) setAlert(t(failedKey));
        show(await readState(), await readLocalBackend().catch(() => null));
        return;
      }
      setCheck(null);
      const next = started ? await stateAfterStart() : await readState();
      show(next, backend);
      if (started && next.kind === 'notRunning' && mounted.current) setAlert(t('providers.startFailed'));
    });

  const checkConnection = () =>
    run('checking', async () => {
      try {
        const status = await readAiStatus({ check: true });
        if (mounted.current) setCheck(status.check ?? null);
        show(stateFromStatus(status));
      } catch (failure) {
        if (mounted.current) setCheck(null);
        show(stateFromFailure(failure));
      }
    });

  const openFolder = () =>
    run('reading', async () => {
      try {
        await openLocalBackendSettings();
      } catch (failure) {
        console.warn('Opening the settings folder failed:', failure);
        if (mounted.current) setAlert(t('providers.openFolderFailed', { file: service?.settingsFile ?? '' }));
      }
    });

  const busy = work !== null;
  const status = state.kind === 'connected' || state.kind === 'unconfigured' ? state.status : null;
  const text = (() => {
    switch (state.kind) {
      case 'reading':
        return t('providers.reading');
      case 'connected':
        return t('providers.connected', {
          host: state.status.host ?? '',
          transcribeModel: state.status.transcribeModel ?? '',
          chatModel: state.status.chatModel ?? '',
        });
      case 'unconfigured':
        return service ? t('providers.notConfiguredLocal', { file: service.settingsFile }) : t('providers.notConfiguredHosted');
      case 'notRunning':
        return service ? t('providers.notRunning') : t('providers.notAnswering');
      case 'unreadable':
        return t('providers.statusUnreadable');
    }
  })();
  const checkAgain = (
    <Button variant="secondary" size="sm" disabled={busy} onClick={() => void reread()}>
      {work === 'reading' && state.kind !== 'reading' ? t('providers.checking') : t('providers.checkAgain')}
    </Button>
  );
  const checkResult = check && checkMessage(check);

  return (
    <div className="space-y-3">
      {withNotice && state.kind !== 'reading' && (
        <p className="rounded-lg border border-border bg-muted p-3 text-xs leading-relaxed text-muted-foreground">
          {service ? t('providers.localBackendNotice', { file: service.settingsFile }) : t('providers.backendNotice')}
        </p>
      )}
      <section aria-label={t('providers.aiServiceTitle')} className="rounded-lg border border-border p-4">
        <div className="flex flex-wrap items-start justify-between gap-x-4 gap-y-3">
          <div className="flex min-w-[16rem] flex-1 items-start gap-2.5">
            <StateIcon kind={state.kind} />
            <div className="min-w-0 space-y-1">
              <p className="text-xs font-medium uppercase tracking-wider text-muted-foreground">{t('providers.aiServiceTitle')}</p>
              <p role="status" className="break-words text-sm font-medium">
                {text}
              </p>
              {status?.settingsProblem && (
                <p className="break-words font-mono text-[11px] leading-snug text-destructive">
                  {t('providers.settingsProblem', { problem: status.settingsProblem })}
                </p>
              )}
              {state.kind === 'connected' && status?.lastCallSucceeded === false && !check && (
                <p className="text-xs text-muted-foreground">{t('providers.lastCallFailed')}</p>
              )}
              {checkResult && state.kind === 'connected' && (
                <p className={cn('text-xs', check.ok ? 'text-primary' : 'text-destructive')}>{t(checkResult.key, checkResult.vars)}</p>
              )}
            </div>
          </div>
          <div className="flex shrink-0 items-center gap-2">
            {state.kind === 'connected' && (
              <Button variant="secondary" size="sm" disabled={busy} onClick={() => void checkConnection()}>
                {work === 'checking' ? t('providers.checking') : t('providers.checkConnection')}
              </Button>
            )}
            {state.kind === 'unconfigured' && service && (
              <Button variant="secondary" size="sm" disabled={busy} onClick={() => void openFolder()}>
                {t('providers.openFolder')}
              </Button>
            )}
            {state.kind === 'notRunning' && service && (
              <Button
                size="sm"
                disabled={busy}
                onClick={() => void changeService('starting', startLocalBackend, true, 'providers.startFailed')}
              >
                {work === 'starting' ? t('providers.starting') : t('providers.start')}
              </Button>
            )}
            {(state.kind === 'unconfigured' || state.kind === 'unreadable' || (state.kind === 'notRunning' && !service)) &&
              checkAgain}
          </div>
        </div>
      </section>
      {service && (
        <ToggleRow
          title={t('providers.runAtLogin')}
          description={t('providers.runAtLoginDesc')}
          checked={service.atLogin === true}
          disabled={busy}
          onCheckedChange={(enabled) =>
            void changeService('switching', () => setLocalBackendAtLogin(enabled), enabled, 'providers.runAtLoginFailed')
          }
        />
      )}
      {alert && (
        <p role="alert" className="text-xs text-destructive">
          {alert}
        </p>
      )}
    </div>
  );
}
