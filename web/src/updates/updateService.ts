// The update flow's parts as the running program provides them.
import { t } from '../locales/i18n';
import { checkForUpdate, downloadUpdate, installUpdate, restartParlex } from '../native/updates';
import { notify } from './notify';
import { untilIdle } from './untilIdle';
import type { UpdateFlowDeps } from './updateFlow';

export const programUpdateDeps: UpdateFlowDeps = {
  service: { check: checkForUpdate, download: downloadUpdate, install: installUpdate, restart: restartParlex },
  t: (key, vars) => t(key, vars),
  notify,
  untilIdle: () => untilIdle(),
};
