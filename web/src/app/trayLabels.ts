// The tray menu's texts, kept in the interface language.
import { onLanguageChange, t } from '../locales/i18n';
import { invoke } from '../native/bridge';

function sendTrayLabels(): void {
  invoke('set_tray_labels', {
    showLabel: t('app.showDuvOdada'),
    quitLabel: t('app.quitDuvOdada'),
    tooltip: t('app.name'),
  }).catch(() => undefined);
}

/** Sends the labels now and again on every interface language change; returns the stop. */
export function keepTrayLabelsCurrent(): () => void {
  sendTrayLabels();
  return onLanguageChange(sendTrayLabels);
}
