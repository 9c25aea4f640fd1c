// The tray menu's texts, kept in the interface language.
import { onLanguageChange, t } from '../locales/i18n';
import { call } from '../native/host';

function sendTrayLabels(): void {
  call('set_tray_labels', {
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
