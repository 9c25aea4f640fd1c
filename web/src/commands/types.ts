/** What a run does with the result. */
export type OutputMode = 'replace' | 'insert' | 'copy' | 'preview';

/** A named prompt run on the selected text; the six built-ins and the user's own. */
export interface CommandRecord {
  /** "builtin." plus a name, or "custom." plus the creation time in milliseconds. */
  id: string;
  /** Display name; an unedited built-in holds its localisation key. */
  name: string;
  /** One-line description; an unedited built-in holds its localisation key. */
  description: string;
  /** Prompt template; an unedited built-in holds its localisation key. */
  prompt: string;
  /** Filled into `{{tone}}`; "preserve" stands for the default-tone setting. */
  tone: string;
  outputMode: OutputMode;
  builtin: boolean;
  icon: string;
  /** Built-ins only: the accelerator hinted in the palette while the command has no binding of its own. */
  defaultHotkey?: string;
}

/** The fields of a built-in whose texts live in the localisation tables. */
export type BuiltinTextField = 'name' | 'description' | 'prompt';

/** A command run in progress or on review. */
export interface CommandRun {
  command: CommandRecord;
  input: string;
  output: string;
  appName: string;
  appIdentifier: string;
  streaming: boolean;
  error?: string;
}
