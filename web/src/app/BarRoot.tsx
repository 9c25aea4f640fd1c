// The bar window: the dictation HUD while a dictation runs or its failure is shown, else the
// presence bar. It draws only what the main window publishes and sends back the HUD's requests.
import { useEffect, useState } from 'react';
import { DictationHud } from '../dictation/DictationHud';
import { emitTo } from '../native/host';
import type { DictationHudState, PageEvent } from '../native/hostApi';
import { createListenerGroup } from './listenerGroup';
import { PresenceBar } from './PresenceBar';

const NO_DICTATION: DictationHudState = { active: false, level: 0, stage: null, error: null, retry: null };

function requestFromMain(event: PageEvent): void {
  emitTo('main', event).catch((error) => console.warn(`Sending ${event} failed:`, error));
}

export function BarRoot() {
  const [state, setState] = useState<DictationHudState>(NO_DICTATION);

  useEffect(() => {
    const listeners = createListenerGroup();
    listeners.add('dictation-state', setState);
    return () => listeners.close();
  }, []);

  // `stage` and `error` may be absent from a record; absent counts as null.
  const error = state.error ?? null;
  if (!state.active && error === null) return <PresenceBar />;
  return (
    <DictationHud
      compact
      level={state.level}
      stage={state.stage ?? null}
      error={error}
      retry={state.retry === true}
      onStop={() => requestFromMain('dictation-stop')}
      onDismiss={() => requestFromMain('dictation-dismiss')}
      onRetry={() => requestFromMain('dictation-retry')}
      onOpenProviders={() => requestFromMain('dictation-open-providers')}
    />
  );
}
