// The interface language selector in the dashboard's header.
import { UI_LANGUAGES, useTranslation, type UiLanguage } from '../locales/i18n';
import { useSettingsStore } from '../store/useSettingsStore';
import { Select } from '../ui/Select';

export function LanguageSelect() {
  const { t } = useTranslation();
  const uiLanguage = useSettingsStore((s) => s.uiLanguage);
  const setUiLanguage = useSettingsStore((s) => s.setUiLanguage);
  return (
    <Select
      size="sm"
      className="w-36"
      aria-label={t('language.selectAria')}
      value={uiLanguage}
      options={UI_LANGUAGES.map((code) => ({ value: code, label: t(`language.options.${code}`) }))}
      onChange={(code) => setUiLanguage(code as UiLanguage)}
    />
  );
}
