// Commands: every command as a row that opens to edit its name, instruction, result and shortcut; new
// commands; Reset for an edited built-in; Delete, with Undo, for the user's own. A new command opens
// with the focus in its name; Escape or Close folds an open row and leaves the focus on its header.
// Where the desktop's own keyboard settings run Parlex's shortcuts, a command's shortcut has its entry
// there (GNOME) or its line for the desktop's configuration file (Sway), as on the Shortcuts page.
import { ChevronDown, Plus } from 'lucide-react';
import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import {
  builtinResetChanges,
  commandDisplayName,
  displayTextFor,
  isBuiltinEdited,
} from '../../commands/builtinTexts';
import { deleteCommand, newCustomCommand, undoDeletion, type DeletedCommand } from '../../commands/commandEdits';
import { templateIssues } from '../../commands/templateIssues';
import type { CommandRecord, OutputMode } from '../../commands/types';
import { useTranslation } from '../../locales/i18n';
import { desktopKeyBindings } from '../../native/desktopShortcuts';
import { formatAccelerator } from '../../shortcuts/accelerator';
import { findCommandBinding, setCommandShortcut } from '../../shortcuts/bindingEdits';
import { ShortcutRecorder } from '../../shortcuts/ShortcutRecorder';
import { useSettingsStore } from '../../store/useSettingsStore';
import { Badge } from '../../ui/Badge';
import { Button } from '../../ui/Button';
import { Input, Textarea } from '../../ui/Input';
import { Select } from '../../ui/Select';
import { UndoBar } from '../../ui/UndoBar';
import { cn } from '../../ui/cn';
import { DesktopKeys } from '../DesktopKeys';
import { DesktopShortcut } from '../DesktopShortcut';
import { DesktopShortcutLines } from '../DesktopShortcutLines';
import { useDesktopFeatures } from '../desktopFeatures';
import { describedByNotes, Notes } from '../Notes';
import { LabelledField } from '../pageElements';
import { useSaveGuard, useShortcutField } from '../shortcutNotes';

const OUTPUT_MODES: readonly { value: OutputMode; labelKey: string }[] = [
  { value: 'preview', labelKey: 'commands.outputPreview' },
  { value: 'replace', labelKey: 'commands.outputReplace' },
  { value: 'insert', labelKey: 'commands.outputInsert' },
  { value: 'copy', labelKey: 'commands.outputCopy' },
];

const PLACEHOLDERS = ['{{selected_text}}', '{{user_language}}', '{{tone}}'];

type Guard = (change: () => void) => void;

/** Where the desktop's keyboard settings run the shortcuts, how they get there; null where Parlex holds them. */
type DesktopRuns = ReturnType<typeof desktopKeyBindings>;

/** Where the focus goes when a row next draws: the header of a row, or the name of a new command. */
type FocusRequest = { id: string; part: 'header' | 'name' } | null;

function CommandEditor({
  command,
  guard,
  onDelete,
  focusName,
  desktopRuns,
}: {
  command: CommandRecord;
  guard: Guard;
  onDelete: () => void;
  focusName: boolean;
  desktopRuns: DesktopRuns;
}) {
  const { t } = useTranslation();
  const ids = { name: useId(), prompt: useId(), nameNotes: useId(), promptNotes: useId(), shortcutNotes: useId() };
  const nameField = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (focusName) nameField.current?.focus();
  }, [focusName]);
  const updateCommand = useSettingsStore((s) => s.updateCommand);
  const binding = useSettingsStore((s) => findCommandBinding(s.hotkeys, command.id));
  const displayName = commandDisplayName(command, t);
  const name = displayTextFor(command, 'name', t);
  const prompt = displayTextFor(command, 'prompt', t);
  const update = (changes: Partial<CommandRecord>) => guard(() => updateCommand(command.id, changes));
  const { recorder, notes: shortcutNotes, desktopKeys } = useShortcutField(
    binding,
    (hotkeys, accelerator) => setCommandShortcut(hotkeys, command.id, accelerator),
    guard,
    desktopRuns !== null,
  );
  const desktopRun = { action: 'run-command', commandId: command.id } as const;

  const issues = templateIssues(prompt);
  const promptNotes: string[] = [];
  if (prompt.trim() === '') promptNotes.push(t('commands.promptBlank'));
  if (issues.unbalanced) promptNotes.push(t('commands.unbalancedBraces'));
  for (const placeholder of issues.unknown) promptNotes.push(t('commands.unknownPlaceholder', { placeholder }));
  const nameNotes = name.trim() === '' ? [t('commands.nameBlank')] : [];

  return (
    <div className="space-y-4 border-t border-border px-4 pb-4 pt-4">
      <LabelledField label={t('commands.nameLabel')} htmlFor={ids.name}>
        <Input
          ref={nameField}
          id={ids.name}
          value={name}
          placeholder={t('commands.namePlaceholder')}
          onChange={(event) => update({ name: event.target.value })}
          {...describedByNotes(ids.nameNotes, nameNotes)}
        />
        <Notes lines={nameNotes} id={ids.nameNotes} />
      </LabelledField>
      <LabelledField label={t('commands.promptLabel')} htmlFor={ids.prompt}>
        <Textarea
          id={ids.prompt}
          rows={4}
          value={prompt}
          placeholder={t('commands.promptPlaceholder')}
          onChange={(event) => update({ prompt: event.target.value })}
          {...describedByNotes(ids.promptNotes, promptNotes)}
        />
        <p className="flex flex-wrap items-center gap-1.5 text-xs text-muted-foreground">
          {t('commands.promptHelp')}
          {PLACEHOLDERS.map((placeholder) => (
            <code key={placeholder} className="select-text rounded bg-muted px-1 py-0.5 font-mono text-[11px] text-foreground">
              {placeholder}
            </code>
          ))}
        </p>
        <Notes lines={promptNotes} testId="prompt-notes" id={ids.promptNotes} />
      </LabelledField>
      <div className="grid grid-cols-2 gap-4">
        <LabelledField label={t('commands.outputLabel')}>
          <Select
            value={command.outputMode}
            aria-label={t('commands.outputModeAria')}
            options={OUTPUT_MODES.map(({ value, labelKey }) => ({ value, label: t(labelKey) }))}
            onChange={(outputMode) => update({ outputMode: outputMode as OutputMode })}
          />
        </LabelledField>
        <LabelledField label={t('commands.shortcutLabel')}>
          <ShortcutRecorder
            value={binding?.accelerator ?? ''}
            {...recorder}
            aria-label={t('commands.shortcutAria', { name: displayName })}
            clearLabel={t('shortcuts.clear')}
            clearAriaLabel={t('shortcuts.clearAria', { name: displayName })}
            {...describedByNotes(ids.shortcutNotes, shortcutNotes)}
            placeholder={t('shortcuts.pressKeys')}
            recordLabel={t('shortcuts.record')}
            recordingLabel={t('shortcuts.recording')}
          />
          <Notes lines={shortcutNotes} testId="shortcut-notes" id={ids.shortcutNotes} />
          <DesktopKeys keys={desktopKeys} />
        </LabelledField>
      </div>
      {desktopRuns === 'lines' && <DesktopShortcutLines run={desktopRun} accelerator={binding?.accelerator ?? ''} />}
      {desktopRuns === 'entries' && (
        <DesktopShortcut run={desktopRun} accelerator={binding?.accelerator ?? ''} name={displayName} />
      )}
      {command.builtin && isBuiltinEdited(command) && (
        <Button variant="outline" size="sm" onClick={() => update(builtinResetChanges(command.id) ?? {})}>
          {t('commands.resetToDefault')}
        </Button>
      )}
      {!command.builtin && (
        <Button variant="destructive" size="sm" onClick={onDelete}>
          {t('common.delete')}
        </Button>
      )}
    </div>
  );
}

function CommandRow({
  command,
  open,
  onToggle,
  guard,
  onDelete,
  focus,
  desktopRuns,
}: {
  command: CommandRecord;
  open: boolean;
  onToggle: () => void;
  guard: Guard;
  onDelete: () => void;
  focus: FocusRequest;
  desktopRuns: DesktopRuns;
}) {
  const { t } = useTranslation();
  const header = useRef<HTMLButtonElement>(null);
  const focusHeader = focus?.id === command.id && focus.part === 'header';
  useEffect(() => {
    if (focusHeader) header.current?.focus();
  }, [focusHeader]);
  const fold = () => {
    onToggle();
    header.current?.focus();
  };
  // Escape that nothing inside the row took (an open list, a recording) folds the row, not the dashboard.
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || event.defaultPrevented || !open) return;
    event.preventDefault();
    fold();
  };
  const accelerator = useSettingsStore((s) => findCommandBinding(s.hotkeys, command.id)?.accelerator ?? '');
  let state: string | null = null;
  if (!command.builtin) state = t('commands.customBadge');
  else if (isBuiltinEdited(command)) state = t('commands.editedBadge');

  return (
    <li className="rounded-lg border border-border" data-testid="command-row" data-command-id={command.id} onKeyDown={onKeyDown}>
      <div className="flex items-center">
        <button
          ref={header}
          type="button"
          aria-expanded={open}
          onClick={onToggle}
          className="flex min-w-0 flex-1 items-center gap-2 rounded-lg px-4 py-3 text-left focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          <span className={cn('min-w-0 truncate text-sm font-medium', command.name.trim() === '' && 'text-muted-foreground')}>
            {commandDisplayName(command, t)}
          </span>
          {state && <Badge className="font-sans">{state}</Badge>}
          <span className="flex-1" />
          {accelerator !== '' && <Badge className="text-xs">{formatAccelerator(accelerator)}</Badge>}
          <ChevronDown
            size={16}
            aria-hidden
            className={cn('shrink-0 text-muted-foreground transition-transform', open && 'rotate-180')}
          />
        </button>
        {open && (
          <Button variant="ghost" size="sm" className="mr-2" onClick={fold}>
            {t('common.close')}
          </Button>
        )}
      </div>
      {open && (
        <CommandEditor
          command={command}
          guard={guard}
          onDelete={onDelete}
          focusName={focus?.id === command.id && focus.part === 'name'}
          desktopRuns={desktopRuns}
        />
      )}
    </li>
  );
}

export function CommandsPage() {
  const { t } = useTranslation();
  const commands = useSettingsStore((s) => s.commands);
  const { saveFailed, guard } = useSaveGuard();
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const [deleted, setDeleted] = useState<DeletedCommand | null>(null);
  const [focus, setFocus] = useState<FocusRequest>(null);
  const features = useDesktopFeatures();
  const desktopRuns = desktopKeyBindings(features);

  const toggle = (id: string) => {
    // A row opened or folded by hand takes no focus request meant for an earlier moment.
    setFocus(null);
    setOpen((now) => {
      const next = new Set(now);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  };

  const createCommand = () => {
    const command = newCustomCommand(useSettingsStore.getState().commands, Date.now(), {
      name: t('commands.newCommandName'),
      description: t('commands.newCommandDesc'),
      prompt: t('commands.newCommandPrompt'),
    });
    guard(() => useSettingsStore.getState().addCommand(command));
    setOpen((now) => new Set(now).add(command.id));
    setFocus({ id: command.id, part: 'name' });
  };

  const remove = (id: string) => {
    const { commands: current, hotkeys } = useSettingsStore.getState();
    const result = deleteCommand({ commands: current, hotkeys }, id);
    if (!result) return;
    guard(() => useSettingsStore.setState({ commands: result.commands, hotkeys: result.hotkeys }));
    setDeleted(result.deleted);
  };

  const undo = () => {
    if (!deleted) return;
    const { commands: current, hotkeys } = useSettingsStore.getState();
    const restored = undoDeletion({ commands: current, hotkeys }, deleted);
    guard(() => useSettingsStore.setState(restored));
    setOpen((now) => new Set(now).add(deleted.command.id));
    setFocus({ id: deleted.command.id, part: 'header' });
    setDeleted(null);
  };

  return (
    <div className="space-y-4">
      <div className="flex items-start justify-between gap-4">
        <p className="text-sm leading-relaxed text-muted-foreground">{t('commands.simpleIntro')}</p>
        <Button size="sm" onClick={createCommand}>
          <Plus size={14} aria-hidden />
          {t('commands.new')}
        </Button>
      </div>
      {saveFailed && <Notes lines={[t('common.saveFailed')]} />}
      {deleted && (
        <UndoBar
          key={deleted.command.id}
          text={t('commands.deleted', { name: commandDisplayName(deleted.command, t) })}
          undoLabel={t('common.undo')}
          onUndo={undo}
        />
      )}
      <ul className="space-y-2">
        {commands.map((command) => (
          <CommandRow
            key={command.id}
            command={command}
            open={open.has(command.id)}
            onToggle={() => toggle(command.id)}
            guard={guard}
            onDelete={() => remove(command.id)}
            focus={focus}
            desktopRuns={desktopRuns}
          />
        ))}
      </ul>
    </div>
  );
}
