// One background update check per start of the main page, 5 s after it.
import { runUpdateFlow, type UpdateFlowDeps } from './updateFlow';
import { programUpdateDeps } from './updateService';

export const BACKGROUND_CHECK_DELAY_MS = 5000;

/** Arms the check; the returned function cancels it if it has not fired yet. */
export function scheduleBackgroundCheck(deps: UpdateFlowDeps = programUpdateDeps): () => void {
  const timer = setTimeout(() => void runUpdateFlow({ background: true }, deps), BACKGROUND_CHECK_DELAY_MS);
  return () => clearTimeout(timer);
}
