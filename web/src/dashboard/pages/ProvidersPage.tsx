// Providers: the AI service the backend uses and how to set it up, the dictation language, the
// default tone, the e-mail signature and the polish switch.
import { useId } from 'react';
import { DICTATION_LANGUAGES, type DictationLanguage } from '../../dictation/transcriptLanguages';
import { useTranslation } from '../../locales/i18n';
import { useSettingsStore } from '../../store/useSettingsStore';
import { Input, Textarea } from '../../ui/Input';
import { Select } from '../../ui/Select';
import { AiServiceStatus } from '../AiServiceStatus';
import { LabelledField, ToggleRow } from '../pageElements';

export function ProvidersPage() {
  const { t } = useTranslation();
  const providers = useSettingsStore((s) => s.providers);
  const setProviders = useSettingsStore((s) => s.setProviders);
  const toneId = useId();
  const signatureId = useId();

  return (
    <div className="space-y-6">
      <AiServiceStatus withNotice />
      <div className="grid grid-cols-2 gap-4">
        <LabelledField label={t('providers.dictationLanguage')} hint={t('providers.dictationLanguageHint')}>
          <Select
            aria-label={t('providers.dictationLanguage')}
            value={providers.language}
            options={DICTATION_LANGUAGES.map((code) => ({ value: code, label: t(`languages.options.${code}`) }))}
            onChange={(language) => setProviders({ language: language as DictationLanguage })}
          />
        </LabelledField>
        <LabelledField label={t('providers.defaultTone')} htmlFor={toneId}>
          <Input
            id={toneId}
            value={providers.defaultTone}
            placeholder={t('providers.defaultTonePlaceholder')}
            onChange={(event) => setProviders({ defaultTone: event.target.value })}
          />
        </LabelledField>
      </div>
      <LabelledField label={t('providers.emailSignature')} hint={t('providers.emailSignatureHint')} htmlFor={signatureId}>
        <Textarea
          id={signatureId}
          rows={3}
          aria-label={t('providers.emailSignature')}
          value={providers.emailSignature}
          placeholder={t('providers.emailSignaturePlaceholder')}
          onChange={(event) => setProviders({ emailSignature: event.target.value })}
        />
      </LabelledField>
      <ToggleRow
        title={t('providers.polishTitle')}
        description={t('providers.polishDesc')}
        checked={providers.polishDictation}
        onCheckedChange={(polishDictation) => setProviders({ polishDictation })}
      />
    </div>
  );
}
