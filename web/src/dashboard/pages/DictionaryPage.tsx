// Dictionary: the words and phrases that dictation should spell exactly.
import { BookText, Plus, Trash2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from '../../locales/i18n';
import { useSettingsStore } from '../../store/useSettingsStore';
import { useUnsavedEdit } from '../unsavedEdits';
import { Button } from '../../ui/Button';
import { Input } from '../../ui/Input';
import { Tooltip } from '../../ui/Tooltip';

function DictionaryEntry({ word }: { word: string }) {
  const { t } = useTranslation();
  const removeDictionaryWord = useSettingsStore((s) => s.removeDictionaryWord);
  const label = t('dictionary.removeWord', { word });
  return (
    <li className="flex items-center justify-between gap-3 px-3 py-1.5">
      <span className="selectable min-w-0 truncate text-sm">{word}</span>
      <Tooltip text={label}>
        <Button variant="ghost" size="icon" aria-label={label} onClick={() => removeDictionaryWord(word)}>
          <Trash2 size={14} aria-hidden />
        </Button>
      </Tooltip>
    </li>
  );
}

export function DictionaryPage() {
  const { t } = useTranslation();
  const dictionary = useSettingsStore((s) => s.dictionary);
  const addDictionaryWord = useSettingsStore((s) => s.addDictionaryWord);
  const [draft, setDraft] = useState('');
  useUnsavedEdit(draft.trim() !== '');

  const add = (event?: FormEvent) => {
    event?.preventDefault();
    const word = draft.trim();
    if (word === '') return;
    addDictionaryWord(word);
    setDraft('');
  };

  return (
    <div className="space-y-4">
      <div className="flex gap-3 rounded-lg border border-border bg-muted p-4">
        <BookText size={16} aria-hidden className="mt-0.5 shrink-0 text-muted-foreground" />
        <p className="text-xs leading-relaxed text-muted-foreground">{t('dictionary.intro')}</p>
      </div>
      <form className="flex gap-2" onSubmit={add}>
        <Input
          value={draft}
          aria-label={t('dictionary.wordLabel')}
          placeholder={t('dictionary.wordPlaceholder')}
          onChange={(event) => setDraft(event.target.value)}
        />
        <Button type="submit" variant="secondary" size="sm" className="h-9" disabled={draft.trim() === ''}>
          <Plus size={14} aria-hidden />
          {t('common.add')}
        </Button>
      </form>
      {dictionary.length === 0 ? (
        <p className="rounded-lg border border-dashed border-border p-6 text-center text-xs text-muted-foreground">
          {t('dictionary.empty')}
        </p>
      ) : (
        <ul aria-label={t('nav.dictionary')} className="divide-y divide-border rounded-lg border border-border">
          {dictionary.map((word) => (
            <DictionaryEntry key={word} word={word} />
          ))}
        </ul>
      )}
    </div>
  );
}
