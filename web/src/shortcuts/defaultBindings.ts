import type { ShortcutBinding } from './types';

/** The bindings used when no settings are stored, in registration order. */
export const DEFAULT_HOTKEYS: readonly ShortcutBinding[] = [
  { id: 'hk_dictation', accelerator: 'CmdOrCtrl+Shift+Space', action: 'dictation_toggle', enabled: true },
  { id: 'hk_palette', accelerator: 'CmdOrCtrl+Shift+K', action: 'command_palette', enabled: true },
  { id: 'hk_cmd_polish', accelerator: 'CmdOrCtrl+Shift+P', action: 'command', commandId: 'builtin.polish', enabled: true },
  { id: 'hk_cmd_grammar', accelerator: 'CmdOrCtrl+Shift+G', action: 'command', commandId: 'builtin.fix_grammar', enabled: true },
];

/** Id of a binding created for a command: `builtin.fix_grammar` gives `hk_cmd_builtin_fix_grammar`. */
export function commandBindingId(commandId: string): string {
  return `hk_cmd_${commandId.replace(/[^A-Za-z0-9]+/g, '_')}`;
}
