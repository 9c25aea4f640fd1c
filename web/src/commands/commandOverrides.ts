import { BUILTIN_COMMANDS, findBuiltinCommand } from './builtinCommands';
import { isDefaultText } from './builtinTexts';
import type { BuiltinTextField, CommandRecord, OutputMode } from './types';

/** The fields a built-in may override, in their saved order. */
const OVERRIDABLE_FIELDS = ['name', 'description', 'prompt', 'tone', 'outputMode', 'icon'] as const;

type OverridableField = (typeof OVERRIDABLE_FIELDS)[number];

export type BuiltinOverride = Partial<Pick<CommandRecord, OverridableField>>;

/** The saved form of the command list. */
export interface SavedCommands {
  customCommands: CommandRecord[];
  builtinOverrides: Record<string, BuiltinOverride>;
}

const TEXT_FIELDS: ReadonlySet<string> = new Set<BuiltinTextField>(['name', 'description', 'prompt']);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const OUTPUT_MODES: ReadonlySet<unknown> = new Set<OutputMode>(['replace', 'insert', 'copy', 'preview']);

/** Whether a stored value may stand in the field: texts for every field but `outputMode`, which is one of the modes. */
const fitsField = (field: OverridableField, value: unknown) =>
  field === 'outputMode' ? OUTPUT_MODES.has(value) : typeof value === 'string';

function overrideOf(command: CommandRecord, definition: CommandRecord): BuiltinOverride {
  const override: Record<string, unknown> = {};
  for (const field of OVERRIDABLE_FIELDS) {
    const value = command[field];
    if (value === definition[field]) continue;
    if (TEXT_FIELDS.has(field) && isDefaultText(command.id, field as BuiltinTextField, value)) continue;
    override[field] = value;
  }
  return override as BuiltinOverride;
}

/**
 * Built-ins are saved as the fields that differ from their definition (a default-equivalent text in any
 * interface language counts as no difference), skipping those without any; custom commands whole.
 */
export function saveCommands(commands: readonly CommandRecord[]): SavedCommands {
  const saved: SavedCommands = { customCommands: [], builtinOverrides: {} };
  for (const command of commands) {
    if (!command.builtin) {
      saved.customCommands.push(command);
      continue;
    }
    const definition = findBuiltinCommand(command.id);
    if (!definition) continue;
    const override = overrideOf(command, definition);
    if (Object.keys(override).length > 0) saved.builtinOverrides[command.id] = override;
  }
  return saved;
}

function applyOverride(definition: CommandRecord, override: unknown): CommandRecord {
  if (!isRecord(override)) return definition;
  const command: Record<string, unknown> = { ...definition };
  for (const field of OVERRIDABLE_FIELDS) {
    if (Object.prototype.hasOwnProperty.call(override, field) && fitsField(field, override[field])) {
      command[field] = override[field];
    }
  }
  return command as unknown as CommandRecord;
}

/** A stored custom command rebuilt from its own fields, or null when one of them is missing or of another type. */
function customCommandOf(stored: unknown): CommandRecord | null {
  if (!isRecord(stored) || typeof stored.id !== 'string' || findBuiltinCommand(stored.id)) return null;
  if (stored.builtin !== undefined && stored.builtin !== false) return null;
  for (const field of OVERRIDABLE_FIELDS) {
    if (!fitsField(field, stored[field])) return null;
  }
  const { id, name, description, prompt, tone, outputMode, icon, defaultHotkey } = stored as unknown as CommandRecord;
  const command: CommandRecord = { id, name, description, prompt, tone, outputMode, builtin: false, icon };
  if (typeof defaultHotkey === 'string') command.defaultHotkey = defaultHotkey;
  return command;
}

/**
 * Rebuilds the list from stored values: the six built-ins in their fixed order with their overrides,
 * then the custom commands in saved order. Stored entries claiming to be built-ins are dropped, and so
 * are custom commands with a field missing or of another type; an override field of another type is
 * ignored, and values of the wrong shape count as empty.
 */
export function restoreCommands(customCommands: unknown, builtinOverrides: unknown): CommandRecord[] {
  const overrides = isRecord(builtinOverrides) ? builtinOverrides : {};
  const builtins = BUILTIN_COMMANDS.map((definition) =>
    applyOverride(definition, Object.prototype.hasOwnProperty.call(overrides, definition.id) ? overrides[definition.id] : undefined),
  );
  const customs = (Array.isArray(customCommands) ? customCommands : [])
    .map(customCommandOf)
    .filter((command): command is CommandRecord => command !== null);
  return [...builtins, ...customs];
}
