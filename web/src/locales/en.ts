const emailPrompt = `Rewrite the following text as a well-formatted email. Keep the same language as the input ({{user_language}}) and a {{tone}} tone. Do not translate.

Structure:
- Start with a warm greeting on its own line, followed by a blank line.
- Do not join the greeting to the first sentence with a dash, em dash, colon, or semicolon.
- Write the message as the body in clear, well-organized paragraphs.
- End with a short, polite closing or outro on its own final paragraph, followed by a sign-off line.

Keep the original meaning and intent. Preserve existing paragraph breaks, line breaks, bullets, numbering, and list-like structure whenever the meaning still fits. Do not collapse multiple paragraphs into one. Use plain human punctuation and avoid sounding robotic or AI-generated. If a recipient or sender name is not provided, use a neutral greeting and a neutral sign-off. Never output placeholder tokens such as [Your name] or [Name]; if you do not know the sender name, end with just the closing line (for example "Best regards,") and no name. Return only the formatted email, no commentary.

{{selected_text}}`;

const fixGrammarPrompt = `Fix spelling, grammar, and punctuation in the following text. Do not change meaning, voice, or {{tone}}. Preserve existing paragraph breaks, line breaks, bullets, numbering, and list-like structure. Do not collapse multiple paragraphs into one. Return only the corrected text.

{{selected_text}}`;

const polishPrompt = `Rewrite the following text to be clearer and more natural. Keep the same language as the input ({{user_language}}), the same meaning, and a {{tone}} tone. Do not translate. Preserve existing paragraph breaks, line breaks, bullets, numbering, and list-like structure whenever the meaning still fits. Do not collapse multiple paragraphs into one. Use plain human punctuation. Prefer commas and periods. Avoid semicolons and do not make the text sound overly formal or AI-generated. Return only the rewritten text, no commentary.

{{selected_text}}`;

const professionalPrompt = `Rewrite the following text in a professional, business-appropriate register. Keep the same language as the input ({{user_language}}) and do not translate. Preserve existing paragraph breaks, line breaks, bullets, numbering, and list-like structure whenever the meaning still fits. Do not collapse multiple paragraphs into one. Return only the rewritten text.

{{selected_text}}`;

const summarizePrompt = `Summarize the following text concisely in the same language as the input ({{user_language}}), preserving the key points. Do not translate. Return only the summary.

{{selected_text}}`;

const supportMessagingPrompt = `Rewrite the following customer support response to sound professional, friendly, empathetic, and human.

Rules:
- Keep the same language as the input ({{user_language}}) and do not translate.
- Start with a warm greeting on its own line, followed by a blank line.
- Do not join the greeting to the first sentence with a dash, em dash, colon, or semicolon.
- Acknowledge the customer's concern naturally.
- Use clear and concise language.
- Sound professional but not robotic.
- Keep a calm and positive tone.
- Take ownership of the issue.
- Avoid blaming the customer.
- Provide actionable next steps when applicable.
- Match the customer's tone professionally.
- End with a concise reassuring closing or outro on its own final paragraph.
- Improve grammar, clarity, and readability.
- Do not overuse apologies.
- Keep the response concise unless more detail is necessary.
- Preserve existing paragraph breaks, line breaks, bullets, numbering, and list-like structure whenever the meaning still fits.
- Do not collapse multiple paragraphs into one.

Additional Tone Guidelines
Tone should be friendly, calm, respectful, confident, helpful, professional, and reassuring.
Tone should not be robotic, aggressive, defensive, passive-aggressive, overly casual, cold, or blaming.

For difficult customers:
- Acknowledge emotion first.
- Stay calm.
- Avoid arguing.
- Focus on resolution.
- Use reassuring language.

Before returning the response, verify that it is professional and friendly, has a greeting paragraph, has at least one body paragraph, has a closing or outro paragraph, is easy to read, properly acknowledges the customer, clearly explains next steps, feels helpful, avoids robotic wording, and ends professionally.

Return only the rewritten customer support response.

{{selected_text}}`;

export const en = {
  app: {
    hideToMenuBar: 'Hide to tray',
    name: 'Parlex',
    quitDuvOdada: 'Quit Parlex',
    showDuvOdada: 'Show Parlex',
  },
  builtinCommands: {
    email: {
      description: 'Rewrite the selection as an email with a greeting and a sign-off.',
      name: 'Format as email',
      prompt: emailPrompt,
    },
    fixGrammar: {
      description: 'Correct spelling and grammar without changing voice.',
      name: 'Fix grammar',
      prompt: fixGrammarPrompt,
    },
    polish: {
      description: 'Improve clarity and flow while keeping the original meaning.',
      name: 'Polish text',
      prompt: polishPrompt,
    },
    professional: {
      description: 'Rewrite in a polished, professional register.',
      name: 'Make professional',
      prompt: professionalPrompt,
    },
    summarize: {
      description: 'Produce a concise summary of the selection.',
      name: 'Summarize',
      prompt: summarizePrompt,
    },
    supportMessaging: {
      description: 'Rewrite customer support replies with a friendly, empathetic tone.',
      name: 'Support Messaging',
      prompt: supportMessagingPrompt,
    },
  },
  commands: {
    customBadge: 'Custom',
    deleted: '“{{name}}” deleted.',
    editedBadge: 'Edited',
    nameBlank: 'Give the command a name so you can find it in the palette.',
    nameLabel: 'Name',
    namePlaceholder: 'e.g. Make it friendlier',
    new: 'New command',
    newCommandDesc: 'A custom command for selected text.',
    newCommandName: 'New command',
    newCommandPrompt: 'Rewrite {{selected_text}} in a clearer way. Return only the result.',
    outputCopy: 'Copy to clipboard',
    outputInsert: 'Insert after',
    outputLabel: 'Result',
    outputModeAria: 'Command result behavior',
    outputPreview: 'Preview first',
    outputReplace: 'Replace selection',
    promptBlank: 'Write an instruction: a command without one cannot run.',
    promptHelp: 'Write a short instruction. You can use:',
    promptLabel: 'Instruction',
    promptPlaceholder: 'Tell Parlex what to do with {{selected_text}}.',
    resetToDefault: 'Reset',
    shortcutAria: 'Shortcut for {{name}}',
    shortcutLabel: 'Shortcut',
    simpleIntro: 'Write a short instruction for what Parlex should do with selected text. Start with a new command when you need something specific.',
    unbalancedBraces: 'Some double braces do not pair up. Write placeholders exactly as shown below, or they are sent as plain text.',
    unknownPlaceholder: '{{placeholder}} is not something Parlex fills in; it is sent as written.',
    untitled: 'Untitled command',
  },
  common: {
    add: 'Add',
    close: 'Close',
    delete: 'Delete',
    openProviders: 'Open Providers',
    saveFailed: 'Parlex could not save this change: its storage is full. Shorten a long instruction or delete commands you no longer need.',
    selectPlaceholder: 'Select…',
    undo: 'Undo',
  },
  dictation: {
    dismiss: 'Dismiss',
    listening: 'Listening…',
    polishing: 'Polishing…',
    stopAndInsert: 'Stop & insert',
    transcribing: 'Transcribing…',
    tryAgain: 'Try again',
  },
  dictionary: {
    empty: 'No words yet. Add vocabulary Parlex should recognize.',
    intro: 'Add words Parlex mishears — names, jargon, acronyms, product names. After each dictation, Parlex automatically corrects these terms to their exact spelling. One entry can be a single word or a short phrase.',
    removeWord: 'Remove {{word}}',
    wordPlaceholder: 'e.g. Convex, Velora, Parlex',
    wordLabel: 'New word or phrase',
  },
  errors: {
    audioInitFailed: 'Could not initialize audio capture: {{message}}',
    audioUnavailable: 'Audio capture is unavailable in this webview.',
    backendFailed: 'The AI backend failed (HTTP {{status}}). Please try again.',
    backendNotConfigured: 'No AI service is configured. Add one on the Providers page.',
    backendTimeout: 'The AI backend did not respond in time. Please try again.',
    backendUnreachable: 'Could not reach the AI backend. Check the connection and try again.',
    backendUnreadable: 'The AI backend sent an answer Parlex could not read. Please try again.',
    commandNoInstruction: 'This command has no instruction. Write one on the Commands page.',
    commandRun: 'Something went wrong running this command.',
    copyCommandResult: 'Could not copy the command result.',
    dictationFailed: 'Dictation failed.',
    emptyCommandResult: 'The command returned no text. Your selection is unchanged.',
    emptyTranscription: 'Transcription completed but returned no text.',
    insertCommandResult: 'Could not insert the command result.',
    microphoneDenied: "Microphone access was denied. Allow microphone access in your desktop's settings.",
    noAudioCaptured: 'No audio was captured. Check the microphone and try speaking a little longer.',
    noAudioSamples: 'No audio samples were captured.',
    replaceSelection: 'Could not replace the selection.',
    silentRecording: "The recording was silent (no microphone signal reached the recorder). Check the input device in your desktop's sound settings.",
    transcriptionFailed: 'Transcription failed. Please try again.',
  },
  home: {
    commandsBody: 'Open the command palette to transform selected text — fix grammar, change tone, translate, or run your own custom commands.',
    commandsTitle: 'Run commands',
    dashboard: 'Dashboard',
    dictateBody: 'Hold the dictation shortcut and speak. Parlex transcribes — and optionally polishes — your words, then types them into whatever app is focused.',
    dictateTitle: 'Dictate anywhere',
    historyClear: 'Clear history',
    historyCopied: 'Copied',
    historyCopy: 'Copy',
    historyCopyFailed: 'Could not copy. Please try again.',
    historyEmpty: 'Your last 20 dictations will appear here, so nothing you say is lost.',
    historyOff: 'Dictation history is off. You can turn it on again on the Privacy page.',
    historyTitle: 'Recent dictations',
    historyUnknownApp: 'Unknown app',
    howToUse: 'How to use it',
    menuBarBody: 'Parlex hides to the tray so global shortcuts keep working. Click the bar at the bottom of the screen — or the tray icon — to bring this window back any time.',
    menuBarTitle: 'Lives in the tray',
    pendingDiscard: 'Discard',
    pendingHint: 'Recordings that could not be transcribed. Each is deleted once its text is typed in, and after 7 days.',
    pendingRecording: 'Recording of {{duration}}',
    pendingTitle: 'Not sent yet',
    statCommandsRun: 'Commands run',
    statDictations: 'Dictations',
    statsComingSoon: 'Usage stats are coming soon.',
    tagline: 'Speak. Command. Keep moving.',
    title: 'Welcome to Parlex',
  },
  language: {
    options: {
      en: 'English',
      es: 'Spanish',
      fr: 'French',
    },
    selectAria: 'Interface language',
  },
  languages: {
    options: {
      auto: 'Auto-detect',
      de: 'German',
      en: 'English',
      es: 'Spanish',
      fr: 'French',
      it: 'Italian',
      ja: 'Japanese',
      nl: 'Dutch',
      pt: 'Portuguese',
      zh: 'Chinese',
    },
    prompts: {
      auto: 'the same language as the input',
      de: 'German',
      en: 'English',
      es: 'Spanish',
      fr: 'French',
      it: 'Italian',
      ja: 'Japanese',
      nl: 'Dutch',
      pt: 'Portuguese',
      zh: 'Chinese',
    },
  },
  micTest: {
    errorBlocked: "Microphone access was blocked. Allow it in your desktop's privacy or sound settings, then test again.",
    errorDeviceLost: 'The microphone was disconnected during the test. Reconnect it and test again.',
    errorNoDevice: 'Could not open the microphone. Make sure an input device is connected.',
    errorNoWebAudio: 'Web Audio API is unavailable in this webview.',
    idleHint: 'Confirm Parlex can actually hear your mic.',
    listening: 'Listening…',
    listeningHint: 'Listening — say a few words…',
    ok: 'Microphone works — we heard you clearly.',
    silent: 'No input detected',
    test: 'Test',
    title: 'Test your microphone',
  },
  nav: {
    about: 'About',
    commands: 'Commands',
    dictionary: 'Dictionary',
    home: 'Home',
    permissions: 'Permissions',
    privacy: 'Privacy',
    providers: 'Providers',
    shortcuts: 'Shortcuts',
  },
  notifications: {
    commandFailedTitle: 'Command failed',
    commandResultCopiedBody: 'Command result copied to the clipboard.',
    copiedTitle: 'Copied',
    dictationFailedTitle: 'Dictation failed',
    onClipboardBody: 'Press Ctrl+V to paste',
    onClipboardTitle: 'Text on the clipboard',
    recordingKept: 'Your recording is kept: choose Try again once the service is back.',
    retryCopiedBody: 'No text field had the focus, so the text is on the clipboard. Paste it with Ctrl+V.',
  },
  onboarding: {
    aiServiceSubtitle: 'Dictation and commands need a speech and chat service. Parlex reaches it through its AI backend.',
    aiServiceTitle: 'Connect an AI service',
    done: 'Done',
    getStarted: 'Get started',
    grant: 'Grant',
    granted: 'Granted',
    optional: 'Optional',
    required: 'Required',
    skipForNow: 'Skip for now',
    skipStep: 'Skip this step',
    subtitle: 'Grant a few permissions. We only ask for what each feature needs.',
    title: 'Welcome to Parlex',
  },
  palette: {
    builtin: 'Built-in',
    custom: 'Custom',
    empty: 'No commands found.',
    noSelection: 'Select some text in an application first, then run a command.',
    orvik: 'Parlex',
    searchPlaceholder: 'Run a command on your selection…',
    settingsAndPrivacy: 'Settings & privacy',
    searchLabel: 'Search commands',
  },
  permissions: {
    accessibility: {
      hint: "The desktop's accessibility service is off or missing. Turn on assistive technologies in your desktop's accessibility settings, then press Grant.",
      title: 'Accessibility',
      why: 'Read selected text and insert results directly into other apps.',
    },
    desktopShortcutLines: {
      title: 'Keyboard shortcuts',
      why: "Sway runs Parlex's shortcuts once you add their lines from the Shortcuts page to Sway's configuration file.",
    },
    desktopShortcuts: {
      title: 'Keyboard shortcuts',
      why: "GNOME runs Parlex's shortcuts once you add them on the Shortcuts page. It tells Parlex of a key press only, so dictation starts on one press and stops on the next.",
    },
    denied: 'Denied',
    grant: 'Grant',
    granted: 'Granted',
    inputMonitoring: {
      hint: 'Global shortcuts need an X11 session. Choose an X11 session when you log in.',
      title: 'Global shortcuts',
      why: 'Detect your global hotkeys system-wide.',
    },
    intro: "Parlex checks what each feature needs on this desktop. Change it any time in your desktop's settings.",
    microphone: {
      hint: "No microphone was found. Connect one and choose it as the input device in your desktop's sound settings.",
      title: 'Microphone',
      why: 'Capture your voice for dictation.',
    },
    notifications: {
      hint: "Press Grant to allow notifications. They also need your desktop's notification service to be turned on.",
      title: 'Notifications',
      why: 'Show command and dictation status when Parlex is in the background.',
    },
    remoteControl: {
      title: 'Remote control',
      why: 'Remote control permission: asked the first time Parlex pastes into an application',
    },
  },
  privacy: {
    cloudSync: 'Cloud sync',
    cloudSyncDesc: 'Sync your commands and app settings across devices.',
    description: 'Parlex only acts when you invoke dictation or a command. It does not passively watch your apps or screen.',
    history: 'Keep dictation history',
    historyDesc: 'Keep your last 20 dictations on this device so you can copy them again, and the recordings that could not be transcribed so you can send them again. Turning this off deletes them.',
    startAtLogin: 'Start at login',
    startAtLoginDesc: 'Start Parlex in the tray when you log in to your desktop, without opening this window.',
    startAtLoginFailed: 'Parlex could not change its login entry {{file}}. Check that you can write to its folder.',
    startAtLoginUnreadable: 'Parlex cannot read its login entry {{file}}, so whether it starts at login is unknown. Turn the switch on to write the entry again.',
    unavailable: 'Not available yet',
  },
  providers: {
    aiServiceTitle: 'AI service',
    backendNotice: 'Chat and dictation models are managed on the Parlex backend. No API key or model selection is stored on this device.',
    checkAgain: 'Check again',
    checkConnection: 'Check connection',
    checkFailed: 'The connection check failed.',
    checking: 'Checking…',
    checkNotFound: 'The AI service does not know this address or model (HTTP 404).',
    checkOk: 'The AI service answered: the connection works.',
    checkRateLimited: 'The AI service is busy or the account has reached its limit (HTTP 429).',
    checkServiceFailed: 'The AI service failed (HTTP {{status}}).',
    checkTimedOut: 'The AI service did not answer in time.',
    checkUnauthorized: 'The AI service refused the key (HTTP {{status}}).',
    checkUnreachable: 'Could not reach the AI service.',
    checkUnreadable: 'The AI service sent an answer Parlex could not read.',
    connected: 'Connected to {{host}} — {{transcribeModel}}, {{chatModel}}',
    defaultTone: 'Default tone',
    defaultTonePlaceholder: 'natural',
    dictationLanguage: 'Dictation language',
    dictationLanguageHint: 'Auto-detect handles any supported language.',
    emailSignature: 'Email signature',
    emailSignatureHint: 'Added automatically to the end of the Format as email output. Leave blank for none.',
    emailSignaturePlaceholder: 'Best,\nAlex',
    lastCallFailed: 'The last call to the AI service failed. Check connection tells why.',
    localBackendNotice: 'Chat and dictation models and the API key are configured in the local Parlex backend on this computer, in {{file}}.',
    notAnswering: 'The AI backend does not answer. Check the connection, then press Check again',
    notConfiguredHosted: 'No AI service configured on the AI backend: set OPENAI_API_KEY on its deployment, then press Check again',
    notConfiguredLocal: 'No AI service configured: add your key to {{file}}, then press Check again',
    notRunning: 'The backend is not running',
    openFolder: 'Open folder',
    openFolderFailed: 'The folder could not be opened. The settings are in {{file}}.',
    polishDesc: 'Fix grammar, phrasing, punctuation, casing, and filler words before inserting. Adds a moment of processing; turn off for the fastest, most literal transcript.',
    polishTitle: 'Polish dictation with AI',
    reading: 'Asking the AI backend…',
    runAtLogin: 'Run the local AI backend at login',
    runAtLoginDesc: 'Starts parlex-backend, which serves dictation and commands on this computer, each time you log in. Turning it on starts it now too.',
    runAtLoginFailed: 'The start at login could not be changed.',
    settingsProblem: 'The settings file cannot be used: {{problem}}',
    start: 'Start',
    startFailed: 'The local AI backend did not start.',
    starting: 'Starting…',
    statusUnreadable: 'The AI backend did not say how it is set up. It may be an older version: update it, then press Check again',
  },
  result: {
    copied: 'Copied',
    copy: 'Copy',
    copyingResult: 'Copying result…',
    error: 'Error',
    generating: 'generating…',
    insertingResult: 'Inserting result…',
    original: 'Original',
    processing: 'Processing…',
    replaceSelection: 'Replace selection',
    replacingSelection: 'Replacing selection…',
    rerun: 'Re-run',
    result: 'Result',
  },
  shortcuts: {
    clear: 'Clear',
    commandPalette: {
      desc: 'Open the command palette from anywhere.',
      descDesktop: 'Open the command palette from anywhere, once the shortcut is added to GNOME.',
      title: 'Command palette',
    },
    conflict: 'This shortcut is already used by another binding.',
    defaultsRestored: 'Default shortcuts restored.',
    desktop: {
      add: "Add to GNOME's keyboard shortcuts",
      added: 'GNOME runs Parlex when you press these keys.',
      entryName: 'Parlex: {{name}}',
      failed: "Parlex could not change GNOME's keyboard shortcuts.",
      noKeys: "Record a shortcut to add it to GNOME's keyboard shortcuts.",
      otherKeys: "GNOME's keyboard shortcut for this uses other keys, or another copy of Parlex.",
      remove: "Remove from GNOME's keyboard shortcuts",
      update: "Use these keys in GNOME's keyboard shortcuts",
    },
    desktopKeys: 'The desktop runs this shortcut on {{keys}}.',
    dictationToggle: {
      desc: 'Hold to dictate into the current app.',
      descDesktop: 'Press once to start dictating into the current app, press again to stop.',
      title: 'Dictation',
    },
    intro: 'Shortcuts work everywhere on your desktop. Click a shortcut and press the keys you want — include a modifier like Ctrl, Alt, Super or Shift.',
    introDesktop: "GNOME lets no program take a shortcut itself: add Parlex's shortcuts to GNOME's keyboard shortcuts below, and GNOME runs Parlex when you press them. GNOME tells Parlex when a key is pressed but not when it is released, so dictation starts on one press and stops on the next instead of lasting while you hold the keys.",
    introLines: "Sway lets no program take a shortcut itself: add the lines below to Sway's configuration file, and Sway runs Parlex when you press and release the keys. Dictation lasts while you hold the keys.",
    lines: {
      added: "Sway's configuration file has these lines.",
      copied: 'Copied',
      copy: 'Copy the lines',
      copyFailed: 'The lines could not be copied. Select them and copy them yourself.',
      noKeys: "Record a shortcut to get its lines for Sway's configuration file.",
      otherKeys: "Sway's configuration file runs this with other keys, or another copy of Parlex.",
      where: 'Add these lines to {{file}}, then reload Sway (Super+Shift+C by default).',
    },
    needsModifier: 'Include a modifier such as Ctrl, Alt or Super. Function keys (F1 to F24) also work alone.',
    pressKeys: 'Press keys',
    problems: {
      duplicate: '“{{name}}” already uses this shortcut, so this one does nothing.',
      failed: 'This shortcut could not be set up. Record another one.',
      noKey: "No key of the current keyboard layout types this shortcut's key. Record it again on this layout.",
      refused: 'The desktop refused this shortcut. Record other keys to ask it again.',
      taken: 'Another program already uses this shortcut, so it does nothing in Parlex. Record another one.',
      unavailable: 'Global shortcuts need an X11 session. Choose an X11 session when you log in.',
    },
    record: 'Record shortcut',
    recording: 'Recording…',
    restoreDefaults: 'Restore default shortcuts',
    shiftAlone: 'Shift with a letter, digit or symbol would take that character away from every application. Add Ctrl, Alt or Super.',
    source: {
      grab: 'Parlex takes these shortcuts itself.',
      portal: "These shortcuts go through the desktop's global shortcuts.",
      kglobalaccel: "These shortcuts go through KDE's global shortcuts.",
      desktopSettings: "These shortcuts go through GNOME's keyboard shortcuts.",
      desktopLines: "These shortcuts go through Sway's key bindings.",
    },
    takenFrom: '{{keys}} was used by “{{name}}”, which now has no shortcut.',
    clearAria: 'Clear the {{name}} shortcut',
    enableAria: 'Use the {{name}} shortcut',
  },
  updater: {
    autoNote: 'Parlex keeps itself up to date automatically. You can also check manually.',
    available: 'Version {{version}} is available and downloading.',
    availableTitle: 'Update available',
    checkNow: 'Check for updates',
    checking: 'Checking for updates…',
    currentVersion: 'Current version',
    downloading: 'Downloading update…',
    error: 'Could not check for updates. Please try again later.',
    installing: 'Installing update…',
    packageManaged:
      'Version {{version}} is available. Update Parlex with your system\'s package manager.',
    readyTitle: 'Update ready',
    restartToFinish: 'Restart Parlex to finish updating.',
    upToDate: 'You are on the latest version.',
  },
};

/** The shape every interface language table must have: the English keys, each holding a text. */
export type LocaleTable = typeof en;
