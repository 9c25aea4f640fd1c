// Shortcuts: the dictation and palette bindings, each with its recorder and its switch, what keeps a
// binding from working, and a way back to the default shortcuts. One line names where the shortcuts
// come from on this desktop. Where the desktop runs Parlex's keys
// itself and tells of a key press only (GNOME), each binding also has its entry in the desktop's
// keyboard settings, and dictation starts on one press and stops on the next. Where the user binds
// the keys in the desktop's configuration file (Sway), each binding shows the lines to add there,
// and dictation lasts while the key is held.
import { Command, Keyboard, Mic, RotateCcw, type LucideIcon } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { useTranslation } from '../../locales/i18n';
import { restoreDefaultBindings, setBindingAccelerator, setBindingEnabled } from '../../shortcuts/bindingEdits';
import { ShortcutRecorder } from '../../shortcuts/ShortcutRecorder';
import { desktopKeyBindings, type DesktopRun } from '../../native/desktopShortcuts';
import type { ShortcutAction, ShortcutBinding } from '../../shortcuts/types';
import { useSettingsStore } from '../../store/useSettingsStore';
import { Button } from '../../ui/Button';
import { Switch } from '../../ui/Switch';
import { UndoBar } from '../../ui/UndoBar';
import { DesktopShortcut } from '../DesktopShortcut';
import { DesktopShortcutLines } from '../DesktopShortcutLines';
import { useDesktopFeatures } from '../desktopFeatures';
import { describedByNotes, Notes } from '../Notes';
import { DesktopKeys } from '../DesktopKeys';
import { useSaveGuard, useShortcutField } from '../shortcutNotes';

interface Row {
  action: ShortcutAction;
  keys: string;
  icon: LucideIcon;
  /** What the desktop's keyboard settings run for this binding. */
  desktopRun: DesktopRun;
}

const ROWS: readonly Row[] = [
  { action: 'dictation_toggle', keys: 'shortcuts.dictationToggle', icon: Mic, desktopRun: { action: 'toggle-dictation' } },
  { action: 'command_palette', keys: 'shortcuts.commandPalette', icon: Command, desktopRun: { action: 'palette' } },
];

function ShortcutRow({
  binding,
  row: { keys, icon: Icon, desktopRun },
  desktopRuns,
  desktopLines,
  guard,
  onEdited,
}: {
  binding: ShortcutBinding;
  row: Row;
  desktopRuns: boolean;
  /** The user adds the desktop's lines himself; the desktop then runs Parlex on the press and the release. */
  desktopLines: boolean;
  guard: (change: () => void) => void;
  onEdited: () => void;
}) {
  const { t } = useTranslation();
  const title = t(`${keys}.title`);
  const enabled = Boolean(binding.enabled);
  const edit = (hotkeys: ShortcutBinding[], accelerator: string | null) => {
    onEdited();
    return setBindingAccelerator(hotkeys, binding.id, accelerator);
  };
  const { recorder, notes, desktopKeys } = useShortcutField(binding, edit, guard, desktopRuns);
  const notesId = useId();

  return (
    <li className="flex items-center gap-4 rounded-lg border border-border p-4" data-testid={`shortcut-row-${binding.action}`}>
      <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-muted text-muted-foreground">
        <Icon size={16} aria-hidden />
      </span>
      <div className="min-w-0 flex-1 space-y-1">
        <p className="text-sm font-medium">{title}</p>
        <p className="text-xs text-muted-foreground">{t(desktopRuns && !desktopLines ? `${keys}.descDesktop` : `${keys}.desc`)}</p>
        <Notes lines={notes} testId="shortcut-notes" id={notesId} />
        <DesktopKeys keys={desktopKeys} />
        {desktopRuns &&
          (desktopLines ? (
            <DesktopShortcutLines run={desktopRun} accelerator={binding.accelerator} />
          ) : (
            <DesktopShortcut run={desktopRun} accelerator={binding.accelerator} name={title} />
          ))}
      </div>
      <div className="w-52 shrink-0">
        <ShortcutRecorder
          value={binding.accelerator}
          {...recorder}
          aria-label={title}
          clearLabel={t('shortcuts.clear')}
          clearAriaLabel={t('shortcuts.clearAria', { name: title })}
          {...describedByNotes(notesId, notes)}
          placeholder={t('shortcuts.pressKeys')}
          recordLabel={t('shortcuts.record')}
          recordingLabel={t('shortcuts.recording')}
        />
      </div>
      <Switch
        checked={enabled}
        aria-label={t('shortcuts.enableAria', { name: title })}
        onCheckedChange={(on) => {
          onEdited();
          const { hotkeys, setHotkeys } = useSettingsStore.getState();
          guard(() => setHotkeys(setBindingEnabled(hotkeys, binding.id, on)));
        }}
      />
    </li>
  );
}

export function ShortcutsPage() {
  const { t } = useTranslation();
  const hotkeys = useSettingsStore((s) => s.hotkeys);
  const features = useDesktopFeatures();
  const bindings = desktopKeyBindings(features);
  const desktopRuns = bindings !== null;
  const desktopLines = bindings === 'lines';
  const source = features?.shortcutSource;
  const { saveFailed, guard } = useSaveGuard();
  // The bindings as they were before the defaults came back, until the next change.
  const [beforeRestore, setBeforeRestore] = useState<ShortcutBinding[] | null>(null);
  // After Undo, the focus goes back to the restore button, which takes the undo bar's place.
  const [undone, setUndone] = useState(false);
  const restoreButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (undone) restoreButton.current?.focus();
  }, [undone]);

  const restoreDefaults = () => {
    const { hotkeys: current, setHotkeys } = useSettingsStore.getState();
    guard(() => setHotkeys(restoreDefaultBindings(current)));
    setBeforeRestore(current);
    setUndone(false);
  };
  const undoRestore = () => {
    if (beforeRestore) guard(() => useSettingsStore.getState().setHotkeys(beforeRestore));
    setBeforeRestore(null);
    setUndone(true);
  };

  return (
    <div className="space-y-4">
      <p className="text-sm leading-relaxed text-muted-foreground">{t(desktopLines ? 'shortcuts.introLines' : desktopRuns ? 'shortcuts.introDesktop' : 'shortcuts.intro')}</p>
      {source && (
        <p className="flex items-center gap-2 text-xs text-muted-foreground" data-testid="shortcut-source">
          <Keyboard size={14} aria-hidden className="shrink-0" />
          {t(`shortcuts.source.${source}`)}
        </p>
      )}
      {saveFailed && <Notes lines={[t('common.saveFailed')]} />}
      <ul className="space-y-2">
        {ROWS.map((row) => {
          const binding = hotkeys.find((candidate) => candidate.action === row.action);
          if (!binding) return null;
          return (
            <ShortcutRow
              key={row.action}
              binding={binding}
              row={row}
              desktopRuns={desktopRuns}
              desktopLines={desktopLines}
              guard={guard}
              onEdited={() => setBeforeRestore(null)}
            />
          );
        })}
      </ul>
      {beforeRestore ? (
        <UndoBar text={t('shortcuts.defaultsRestored')} undoLabel={t('common.undo')} onUndo={undoRestore} />
      ) : (
        <Button ref={restoreButton} variant="outline" size="sm" onClick={restoreDefaults}>
          <RotateCcw size={14} aria-hidden />
          {t('shortcuts.restoreDefaults')}
        </Button>
      )}
    </div>
  );
}
