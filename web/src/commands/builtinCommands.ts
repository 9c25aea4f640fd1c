import type { BuiltinTextField, CommandRecord, OutputMode } from './types';

/** Output modes in the order the Commands page offers them, with their label keys. */
export const OUTPUT_MODES: readonly { mode: OutputMode; labelKey: string }[] = [
  { mode: 'preview', labelKey: 'commands.outputPreview' },
  { mode: 'replace', labelKey: 'commands.outputReplace' },
  { mode: 'insert', labelKey: 'commands.outputInsert' },
  { mode: 'copy', labelKey: 'commands.outputCopy' },
];

export const COMMAND_ICONS = [
  'sparkles',
  'languages',
  'briefcase',
  'message-circle',
  'list',
  'check-check',
  'mail',
] as const;

export type CommandIcon = (typeof COMMAND_ICONS)[number];

/** The icon to draw for a command; unknown names draw as "sparkles". */
export function commandIcon(icon: string): CommandIcon {
  return (COMMAND_ICONS as readonly string[]).includes(icon) ? (icon as CommandIcon) : 'sparkles';
}

interface BuiltinEntry {
  id: string;
  /** Segment of the localisation keys: `builtinCommands.<segment>.<field>`. */
  segment: string;
  tone: string;
  outputMode: OutputMode;
  defaultHotkey?: string;
  icon: string;
}

const ENTRIES: readonly BuiltinEntry[] = [
  { id: 'builtin.polish', segment: 'polish', tone: 'natural', outputMode: 'replace', defaultHotkey: 'CmdOrCtrl+Shift+P', icon: 'sparkles' },
  { id: 'builtin.professional', segment: 'professional', tone: 'professional', outputMode: 'replace', icon: 'briefcase' },
  { id: 'builtin.email', segment: 'email', tone: 'professional', outputMode: 'replace', defaultHotkey: 'CmdOrCtrl+Shift+E', icon: 'mail' },
  { id: 'builtin.support_messaging', segment: 'supportMessaging', tone: 'professional', outputMode: 'replace', icon: 'message-circle' },
  { id: 'builtin.summarize', segment: 'summarize', tone: 'concise', outputMode: 'preview', icon: 'list' },
  { id: 'builtin.fix_grammar', segment: 'fixGrammar', tone: 'preserve', outputMode: 'replace', defaultHotkey: 'CmdOrCtrl+Shift+G', icon: 'check-check' },
];

const textKey = (segment: string, field: BuiltinTextField) => `builtinCommands.${segment}.${field}`;

function definition({ id, segment, tone, outputMode, defaultHotkey, icon }: BuiltinEntry): CommandRecord {
  return {
    id,
    name: textKey(segment, 'name'),
    description: textKey(segment, 'description'),
    prompt: textKey(segment, 'prompt'),
    tone,
    outputMode,
    builtin: true,
    icon,
    ...(defaultHotkey ? { defaultHotkey } : {}),
  };
}

/** The six built-in definitions, in their fixed order. */
export const BUILTIN_COMMANDS: readonly CommandRecord[] = ENTRIES.map(definition);

export function findBuiltinCommand(commandId: string): CommandRecord | undefined {
  return BUILTIN_COMMANDS.find((command) => command.id === commandId);
}

/** The built-in's localisation key for the field; none for an id that is not a built-in. */
export function builtinTextKey(commandId: string, field: BuiltinTextField): string | undefined {
  const entry = ENTRIES.find((candidate) => candidate.id === commandId);
  return entry && textKey(entry.segment, field);
}
