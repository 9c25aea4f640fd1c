/** What a shortcut does. `quick_polish` only occurs in lists saved by older versions. */
export type ShortcutAction = 'dictation_toggle' | 'command_palette' | 'command' | 'quick_polish';

/** One global shortcut: which key combination does what. */
export interface ShortcutBinding {
  /** Unique within the list. */
  id: string;
  /** Key combination in accelerator form ("CmdOrCtrl+Shift+Space"); empty when the binding has no key. */
  accelerator: string;
  action: ShortcutAction;
  /** The command run by a `command` binding. */
  commandId?: string;
  /** A disabled binding is never registered. */
  enabled: boolean;
}
