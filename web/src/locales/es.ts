import type { LocaleTable } from './en';

const emailPrompt = `Reescribe el siguiente texto como un correo electrónico bien formateado. Mantén el mismo idioma del texto original ({{user_language}}) y un tono {{tone}}. No lo traduzcas.

Estructura:
- Empieza con un saludo cordial en su propia línea, seguido de una línea en blanco.
- No unas el saludo a la primera frase con un guion, una raya, dos puntos ni punto y coma.
- Redacta el cuerpo del mensaje en párrafos claros y bien organizados.
- Termina con un cierre breve y cortés en su propio párrafo final, seguido de una línea de despedida.

Mantén el significado y la intención originales. Conserva los saltos de párrafo, los saltos de línea, las viñetas, la numeración y cualquier estructura de lista existentes siempre que el significado lo permita. No fusiones varios párrafos en uno solo. Usa una puntuación sencilla y humana, y evita sonar robótico o generado por IA. Si no se indica el nombre del destinatario o del remitente, usa un saludo neutro y una despedida neutra. Nunca escribas marcadores de posición como [Tu nombre] o [Nombre]; si no conoces el nombre del remitente, termina solo con la línea de cierre (por ejemplo, «Saludos cordiales,») y sin nombre. Devuelve solo el correo formateado, sin comentarios.

{{selected_text}}`;

const fixGrammarPrompt = `Corrige la ortografía, la gramática y la puntuación del siguiente texto. No cambies el significado, la voz ni el tono {{tone}}. Conserva los saltos de párrafo, los saltos de línea, las viñetas, la numeración y cualquier estructura de lista existentes. No fusiones varios párrafos en uno solo. Devuelve solo el texto corregido.

{{selected_text}}`;

const polishPrompt = `Reescribe el siguiente texto para que sea más claro y natural. Mantén el mismo idioma del texto original ({{user_language}}), el mismo significado y un tono {{tone}}. No lo traduzcas. Conserva los saltos de párrafo, los saltos de línea, las viñetas, la numeración y cualquier estructura de lista existentes siempre que el significado lo permita. No fusiones varios párrafos en uno solo. Usa una puntuación sencilla y humana. Prefiere las comas y los puntos. Evita el punto y coma y no hagas que el texto suene demasiado formal ni generado por IA. Devuelve solo el texto reescrito, sin comentarios.

{{selected_text}}`;

const professionalPrompt = `Reescribe el siguiente texto en un registro profesional, adecuado para el ámbito empresarial. Mantén el mismo idioma del texto original ({{user_language}}) y no lo traduzcas. Conserva los saltos de párrafo, los saltos de línea, las viñetas, la numeración y cualquier estructura de lista existentes siempre que el significado lo permita. No fusiones varios párrafos en uno solo. Devuelve solo el texto reescrito.

{{selected_text}}`;

const summarizePrompt = `Resume el siguiente texto de forma concisa en el mismo idioma del texto original ({{user_language}}), conservando los puntos clave. No lo traduzcas. Devuelve solo el resumen.

{{selected_text}}`;

const supportMessagingPrompt = `Reescribe la siguiente respuesta de atención al cliente para que suene profesional, amable, empática y humana.

Reglas:
- Mantén el mismo idioma del texto original ({{user_language}}) y no lo traduzcas.
- Empieza con un saludo cordial en su propia línea, seguido de una línea en blanco.
- No unas el saludo a la primera frase con un guion, una raya, dos puntos ni punto y coma.
- Reconoce con naturalidad la preocupación del cliente.
- Usa un lenguaje claro y conciso.
- Suena profesional, pero no robótico.
- Mantén un tono tranquilo y positivo.
- Asume la responsabilidad del problema.
- Evita culpar al cliente.
- Indica los próximos pasos concretos cuando corresponda.
- Adáptate al tono del cliente con profesionalidad.
- Termina con un cierre conciso y tranquilizador en su propio párrafo final.
- Mejora la gramática, la claridad y la legibilidad.
- No abuses de las disculpas.
- Mantén la respuesta concisa, salvo que haga falta más detalle.
- Conserva los saltos de párrafo, los saltos de línea, las viñetas, la numeración y cualquier estructura de lista existentes siempre que el significado lo permita.
- No fusiones varios párrafos en uno solo.

Pautas de tono adicionales
El tono debe ser amable, tranquilo, respetuoso, seguro, servicial, profesional y tranquilizador.
El tono no debe ser robótico, agresivo, defensivo, pasivo-agresivo, demasiado informal, frío ni culpabilizador.

Para clientes difíciles:
- Reconoce primero la emoción.
- Mantén la calma.
- Evita discutir.
- Céntrate en la solución.
- Usa un lenguaje tranquilizador.

Antes de devolver la respuesta, comprueba que sea profesional y amable, que tenga un párrafo de saludo, al menos un párrafo de cuerpo y un párrafo de cierre, que sea fácil de leer, que reconozca adecuadamente al cliente, que explique con claridad los próximos pasos, que resulte útil, que evite expresiones robóticas y que termine de forma profesional.

Devuelve solo la respuesta de atención al cliente reescrita.

{{selected_text}}`;

export const es: LocaleTable = {
  app: {
    hideToMenuBar: 'Ocultar en la bandeja del sistema',
    name: 'Parlex',
    quitDuvOdada: 'Salir de Parlex',
    showDuvOdada: 'Mostrar Parlex',
  },
  builtinCommands: {
    email: {
      description: 'Reescribir la selección como un correo electrónico con saludo y despedida.',
      name: 'Formatear como correo',
      prompt: emailPrompt,
    },
    fixGrammar: {
      description: 'Corregir la ortografía y la gramática sin cambiar el estilo.',
      name: 'Corregir gramática',
      prompt: fixGrammarPrompt,
    },
    polish: {
      description: 'Mejorar la claridad y la fluidez manteniendo el significado original.',
      name: 'Pulir texto',
      prompt: polishPrompt,
    },
    professional: {
      description: 'Reescribir en un registro cuidado y profesional.',
      name: 'Hacer profesional',
      prompt: professionalPrompt,
    },
    summarize: {
      description: 'Crear un resumen conciso de la selección.',
      name: 'Resumir',
      prompt: summarizePrompt,
    },
    supportMessaging: {
      description: 'Reescribir respuestas de atención al cliente con un tono amable y empático.',
      name: 'Mensajes de soporte',
      prompt: supportMessagingPrompt,
    },
  },
  commands: {
    customBadge: 'Personalizado',
    deleted: '«{{name}}» eliminado.',
    editedBadge: 'Editado',
    nameBlank: 'Ponle un nombre al comando para encontrarlo en la paleta.',
    nameLabel: 'Nombre',
    namePlaceholder: 'p. ej., Hazlo más cercano',
    new: 'Nuevo comando',
    newCommandDesc: 'Un comando personalizado para el texto seleccionado.',
    newCommandName: 'Nuevo comando',
    newCommandPrompt: 'Reescribe {{selected_text}} de forma más clara. Devuelve solo el resultado.',
    outputCopy: 'Copiar al portapapeles',
    outputInsert: 'Insertar después',
    outputLabel: 'Resultado',
    outputModeAria: 'Comportamiento del resultado del comando',
    outputPreview: 'Vista previa primero',
    outputReplace: 'Reemplazar selección',
    promptBlank: 'Escribe una instrucción: un comando sin ella no puede ejecutarse.',
    promptHelp: 'Escribe una instrucción breve. Puedes usar:',
    promptLabel: 'Instrucción',
    promptPlaceholder: 'Dile a Parlex qué hacer con {{selected_text}}.',
    resetToDefault: 'Restablecer',
    shortcutAria: 'Atajo para {{name}}',
    shortcutLabel: 'Atajo',
    simpleIntro: 'Escribe una instrucción breve sobre lo que Parlex debe hacer con el texto seleccionado. Crea un nuevo comando cuando necesites algo específico.',
    unbalancedBraces: 'Algunas llaves dobles no están emparejadas. Escribe las variables exactamente como se muestra abajo o se enviarán como texto.',
    unknownPlaceholder: '{{placeholder}} no es una variable que Parlex rellene: se envía tal cual.',
    untitled: 'Comando sin nombre',
  },
  common: {
    add: 'Añadir',
    close: 'Cerrar',
    delete: 'Eliminar',
    openProviders: 'Abrir Proveedores',
    saveFailed: 'Parlex no pudo guardar este cambio: su almacenamiento está lleno. Acorta una instrucción larga o elimina los comandos que ya no necesites.',
    selectPlaceholder: 'Seleccionar…',
    undo: 'Deshacer',
  },
  dictation: {
    dismiss: 'Descartar',
    listening: 'Escuchando…',
    polishing: 'Puliendo…',
    stopAndInsert: 'Detener e insertar',
    transcribing: 'Transcribiendo…',
    tryAgain: 'Reintentar',
  },
  dictionary: {
    empty: 'Aún no hay palabras. Añade el vocabulario que Parlex debe reconocer.',
    intro: 'Añade las palabras que Parlex entiende mal: nombres, jerga, siglas, nombres de productos. Después de cada dictado, Parlex corrige automáticamente estos términos para que tengan su ortografía exacta. Cada entrada puede ser una sola palabra o una frase corta.',
    removeWord: 'Quitar {{word}}',
    wordPlaceholder: 'p. ej., Convex, Velora, Parlex',
    wordLabel: 'Nueva palabra o frase',
  },
  errors: {
    audioInitFailed: 'No se pudo inicializar la captura de audio: {{message}}',
    audioUnavailable: 'La captura de audio no está disponible en esta vista web.',
    backendFailed: 'El servicio de IA falló (HTTP {{status}}). Inténtalo de nuevo.',
    backendNotConfigured: 'No hay ningún servicio de IA configurado. Añade uno en la página Proveedores.',
    backendTimeout: 'El servicio de IA no respondió a tiempo. Inténtalo de nuevo.',
    backendUnreachable: 'No se pudo conectar con el servicio de IA. Comprueba la conexión e inténtalo de nuevo.',
    backendUnreadable: 'El servicio de IA envió una respuesta que Parlex no puede leer. Inténtalo de nuevo.',
    commandNoInstruction: 'Este comando no tiene instrucción. Escribe una en la página Comandos.',
    commandRun: 'Algo salió mal al ejecutar este comando.',
    copyCommandResult: 'No se pudo copiar el resultado del comando.',
    dictationFailed: 'Error en el dictado.',
    emptyCommandResult: 'El comando no devolvió ningún texto. Tu selección no ha cambiado.',
    emptyTranscription: 'La transcripción terminó, pero no devolvió ningún texto.',
    insertCommandResult: 'No se pudo insertar el resultado del comando.',
    microphoneDenied: 'Se denegó el acceso al micrófono. Permite el acceso al micrófono en la configuración de tu escritorio.',
    noAudioCaptured: 'No se capturó audio. Revisa el micrófono e intenta hablar un poco más.',
    noAudioSamples: 'No se capturaron muestras de audio.',
    replaceSelection: 'No se pudo reemplazar la selección.',
    silentRecording: 'La grabación estaba en silencio (no llegó ninguna señal del micrófono a la grabadora). Revisa el dispositivo de entrada en la configuración de sonido de tu escritorio.',
    transcriptionFailed: 'Error en la transcripción. Inténtalo de nuevo.',
  },
  home: {
    commandsBody: 'Abre la paleta de comandos para transformar el texto seleccionado: corregir la gramática, cambiar el tono, traducir o ejecutar tus propios comandos personalizados.',
    commandsTitle: 'Ejecuta comandos',
    dashboard: 'Panel',
    dictateBody: 'Mantén pulsado el atajo de dictado y habla. Parlex transcribe tus palabras (y, si quieres, las pule) y luego las escribe en la aplicación que tenga el foco.',
    dictateTitle: 'Dicta en cualquier lugar',
    historyClear: 'Borrar historial',
    historyCopied: 'Copiado',
    historyCopy: 'Copiar',
    historyCopyFailed: 'No se pudo copiar. Inténtalo de nuevo.',
    historyEmpty: 'Tus últimos 20 dictados aparecerán aquí, para que no se pierda nada de lo que dices.',
    historyOff: 'El historial de dictados está desactivado. Puedes volver a activarlo en la página Privacidad.',
    historyTitle: 'Dictados recientes',
    historyUnknownApp: 'Aplicación desconocida',
    howToUse: 'Cómo usarlo',
    menuBarBody: 'Parlex se oculta en la bandeja del sistema para que los atajos globales sigan funcionando. Haz clic en la barra de la parte inferior de la pantalla (o en el icono de la bandeja) para volver a abrir esta ventana cuando quieras.',
    menuBarTitle: 'Vive en la bandeja del sistema',
    pendingDiscard: 'Eliminar',
    pendingHint: 'Grabaciones que no se pudieron transcribir. Cada una se elimina en cuanto se escribe su texto, y a los 7 días.',
    pendingRecording: 'Grabación de {{duration}}',
    pendingTitle: 'Aún no enviado',
    statCommandsRun: 'Comandos ejecutados',
    statDictations: 'Dictados',
    statsComingSoon: 'Las estadísticas de uso llegarán pronto.',
    tagline: 'Habla. Ordena. Sigue adelante.',
    title: 'Te damos la bienvenida a Parlex',
  },
  language: {
    options: {
      en: 'Inglés',
      es: 'Español',
      fr: 'Francés',
    },
    selectAria: 'Idioma de la interfaz',
  },
  languages: {
    options: {
      auto: 'Detección automática',
      de: 'Alemán',
      en: 'Inglés',
      es: 'Español',
      fr: 'Francés',
      it: 'Italiano',
      ja: 'Japonés',
      nl: 'Neerlandés',
      pt: 'Portugués',
      zh: 'Chino',
    },
    prompts: {
      auto: 'el mismo idioma del texto original',
      de: 'alemán',
      en: 'inglés',
      es: 'español',
      fr: 'francés',
      it: 'italiano',
      ja: 'japonés',
      nl: 'neerlandés',
      pt: 'portugués',
      zh: 'chino',
    },
  },
  micTest: {
    errorBlocked: 'Se bloqueó el acceso al micrófono. Permítelo en la configuración de privacidad o de sonido de tu escritorio y vuelve a probar.',
    errorDeviceLost: 'El micrófono se desconectó durante la prueba. Vuelve a conectarlo y prueba otra vez.',
    errorNoDevice: 'No se pudo abrir el micrófono. Asegúrate de que haya un dispositivo de entrada conectado.',
    errorNoWebAudio: 'La API Web Audio no está disponible en esta vista web.',
    idleHint: 'Comprueba que Parlex oye de verdad tu micrófono.',
    listening: 'Escuchando…',
    listeningHint: 'Escuchando; di algunas palabras…',
    ok: 'El micrófono funciona: te oímos con claridad.',
    silent: 'No se detecta sonido',
    test: 'Probar',
    title: 'Prueba tu micrófono',
  },
  nav: {
    about: 'Acerca de',
    commands: 'Comandos',
    dictionary: 'Diccionario',
    home: 'Inicio',
    permissions: 'Permisos',
    privacy: 'Privacidad',
    providers: 'Proveedores',
    shortcuts: 'Atajos',
  },
  notifications: {
    commandFailedTitle: 'Error en el comando',
    commandResultCopiedBody: 'Resultado del comando copiado al portapapeles.',
    copiedTitle: 'Copiado',
    dictationFailedTitle: 'Error en el dictado',
    onClipboardBody: 'Pulse Ctrl+V para pegar',
    onClipboardTitle: 'Texto en el portapapeles',
    recordingKept: 'Tu grabación se ha guardado: elige Reintentar cuando el servicio vuelva a estar disponible.',
    retryCopiedBody: 'Ningún campo de texto tenía el foco, así que el texto está en el portapapeles. Pégalo con Ctrl+V.',
  },
  onboarding: {
    aiServiceSubtitle: 'El dictado y los comandos necesitan un servicio de voz y de chat. Parlex llega a él a través de su servidor de IA.',
    aiServiceTitle: 'Conectar un servicio de IA',
    done: 'Listo',
    getStarted: 'Empezar',
    grant: 'Conceder',
    granted: 'Concedido',
    optional: 'Opcional',
    required: 'Obligatorio',
    skipForNow: 'Omitir por ahora',
    skipStep: 'Omitir este paso',
    subtitle: 'Concede algunos permisos. Solo pedimos lo que necesita cada función.',
    title: 'Te damos la bienvenida a Parlex',
  },
  palette: {
    builtin: 'Integrados',
    custom: 'Personalizados',
    empty: 'No se encontraron comandos.',
    noSelection: 'Primero selecciona texto en una aplicación y luego ejecuta un comando.',
    orvik: 'Parlex',
    searchPlaceholder: 'Ejecuta un comando sobre tu selección…',
    settingsAndPrivacy: 'Ajustes y privacidad',
    searchLabel: 'Buscar comandos',
  },
  permissions: {
    accessibility: {
      hint: 'El servicio de accesibilidad del escritorio está desactivado o no existe. Activa las tecnologías de asistencia en la configuración de accesibilidad de tu escritorio y pulsa Conceder.',
      title: 'Accesibilidad',
      why: 'Leer el texto seleccionado e insertar los resultados directamente en otras aplicaciones.',
    },
    desktopShortcutLines: {
      title: 'Atajos de teclado',
      why: 'Sway ejecuta los atajos de Parlex cuando añades sus líneas, que da la página Atajos, al archivo de configuración de Sway.',
    },
    desktopShortcuts: {
      title: 'Atajos de teclado',
      why: 'GNOME ejecuta los atajos de Parlex una vez que los añades en la página Atajos. Solo avisa cuando se pulsa una tecla, así que el dictado empieza con una pulsación y termina con la siguiente.',
    },
    denied: 'Denegado',
    grant: 'Conceder',
    granted: 'Concedido',
    inputMonitoring: {
      hint: 'Los atajos globales necesitan una sesión X11. Elige una sesión X11 al iniciar sesión.',
      title: 'Atajos globales',
      why: 'Detectar tus atajos globales en todo el sistema.',
    },
    intro: 'Parlex comprueba lo que cada función necesita en este escritorio. Cámbialo cuando quieras en la configuración de tu escritorio.',
    microphone: {
      hint: 'No se encontró ningún micrófono. Conecta uno y elígelo como dispositivo de entrada en la configuración de sonido de tu escritorio.',
      title: 'Micrófono',
      why: 'Captar tu voz para el dictado.',
    },
    notifications: {
      hint: 'Pulsa Conceder para permitir las notificaciones. El servicio de notificaciones de tu escritorio también debe estar activado.',
      title: 'Notificaciones',
      why: 'Mostrar el estado de los comandos y dictados cuando Parlex está en segundo plano.',
    },
    remoteControl: {
      title: 'Control remoto',
      why: 'Permiso de control remoto: se pide la primera vez que Parlex pega en una aplicación',
    },
  },
  privacy: {
    cloudSync: 'Sincronización en la nube',
    cloudSyncDesc: 'Sincroniza tus comandos y los ajustes de la aplicación entre dispositivos.',
    description: 'Parlex solo actúa cuando inicias un dictado o un comando. No observa de forma pasiva tus aplicaciones ni tu pantalla.',
    history: 'Guardar el historial de dictados',
    historyDesc: 'Guarda tus últimos 20 dictados en este equipo para poder copiarlos de nuevo, y las grabaciones que no se pudieron transcribir para poder enviarlas de nuevo. Al desactivarlo se eliminan.',
    startAtLogin: 'Iniciar al abrir sesión',
    startAtLoginDesc: 'Inicia Parlex en la bandeja del sistema al abrir sesión en tu escritorio, sin abrir esta ventana.',
    startAtLoginFailed: 'Parlex no pudo cambiar su entrada de inicio {{file}}. Comprueba que puedes escribir en su carpeta.',
    startAtLoginUnreadable: 'Parlex no puede leer su entrada de inicio {{file}}, así que no se sabe si se inicia al abrir sesión. Activa el interruptor para volver a escribir la entrada.',
    unavailable: 'Aún no disponible',
  },
  providers: {
    aiServiceTitle: 'Servicio de IA',
    backendNotice: 'Los modelos de chat y de dictado se gestionan en el servidor de Parlex. No se guarda ninguna clave de API ni selección de modelo en este dispositivo.',
    checkAgain: 'Comprobar de nuevo',
    checkConnection: 'Comprobar la conexión',
    checkFailed: 'La comprobación de la conexión ha fallado.',
    checking: 'Comprobando…',
    checkNotFound: 'El servicio de IA no conoce esta dirección o este modelo (HTTP 404).',
    checkOk: 'El servicio de IA ha respondido: la conexión funciona.',
    checkRateLimited: 'El servicio de IA está saturado o la cuenta ha alcanzado su límite (HTTP 429).',
    checkServiceFailed: 'El servicio de IA ha fallado (HTTP {{status}}).',
    checkTimedOut: 'El servicio de IA no ha respondido a tiempo.',
    checkUnauthorized: 'El servicio de IA ha rechazado la clave (HTTP {{status}}).',
    checkUnreachable: 'No se ha podido contactar con el servicio de IA.',
    checkUnreadable: 'El servicio de IA ha enviado una respuesta que Parlex no puede leer.',
    connected: 'Conectado a {{host}} — {{transcribeModel}}, {{chatModel}}',
    defaultTone: 'Tono predeterminado',
    defaultTonePlaceholder: 'natural',
    dictationLanguage: 'Idioma de dictado',
    dictationLanguageHint: 'La detección automática admite cualquier idioma compatible.',
    emailSignature: 'Firma de correo',
    emailSignatureHint: 'Se añade automáticamente al final del resultado de «Formatear como correo». Déjala en blanco si no quieres ninguna.',
    emailSignaturePlaceholder: 'Saludos,\nAlex',
    lastCallFailed: 'La última llamada al servicio de IA ha fallado. Comprobar la conexión indica el motivo.',
    localBackendNotice: 'Los modelos de chat y de dictado y la clave de API se configuran en el servidor local de Parlex en este equipo, en {{file}}.',
    notAnswering: 'El servidor de IA no responde. Comprueba la conexión y pulsa Comprobar de nuevo',
    notConfiguredHosted: 'No hay ningún servicio de IA configurado en el servidor de IA: define OPENAI_API_KEY en su despliegue y pulsa Comprobar de nuevo',
    notConfiguredLocal: 'No hay ningún servicio de IA configurado: añade tu clave en {{file}} y pulsa Comprobar de nuevo',
    notRunning: 'El servidor de IA no está en marcha',
    openFolder: 'Abrir la carpeta',
    openFolderFailed: 'No se ha podido abrir la carpeta. Los ajustes están en {{file}}.',
    polishDesc: 'Corrige la gramática, la redacción, la puntuación, las mayúsculas y las muletillas antes de insertar. Añade un momento de procesamiento; desactívalo para obtener la transcripción más rápida y literal.',
    polishTitle: 'Pulir el dictado con IA',
    reading: 'Consultando el servidor de IA…',
    runAtLogin: 'Iniciar el servidor de IA local al iniciar sesión',
    runAtLoginDesc: 'Inicia parlex-backend, que sirve el dictado y los comandos en este equipo, cada vez que inicias sesión. Al activarlo también se inicia ahora.',
    runAtLoginFailed: 'No se ha podido cambiar el inicio al iniciar sesión.',
    settingsProblem: 'El archivo de ajustes no se puede usar: {{problem}}',
    start: 'Iniciar',
    startFailed: 'El servidor de IA local no se ha iniciado.',
    starting: 'Iniciando…',
    statusUnreadable: 'El servidor de IA no ha indicado su configuración. Puede ser una versión antigua: actualízalo y pulsa Comprobar de nuevo',
  },
  result: {
    copied: 'Copiado',
    copy: 'Copiar',
    copyingResult: 'Copiando el resultado…',
    error: 'Error',
    generating: 'generando…',
    insertingResult: 'Insertando el resultado…',
    original: 'Original',
    processing: 'Procesando…',
    replaceSelection: 'Reemplazar selección',
    replacingSelection: 'Reemplazando la selección…',
    rerun: 'Volver a ejecutar',
    result: 'Resultado',
  },
  shortcuts: {
    clear: 'Borrar',
    commandPalette: {
      desc: 'Abre la paleta de comandos desde cualquier lugar.',
      descDesktop: 'Abre la paleta de comandos desde cualquier lugar, una vez añadido el atajo a GNOME.',
      title: 'Paleta de comandos',
    },
    conflict: 'Este atajo ya lo usa otra asignación.',
    defaultsRestored: 'Atajos predeterminados restablecidos.',
    desktop: {
      add: 'Añadir a los atajos de teclado de GNOME',
      added: 'GNOME abre Parlex cuando pulsas estas teclas.',
      entryName: 'Parlex: {{name}}',
      failed: 'Parlex no pudo cambiar los atajos de teclado de GNOME.',
      noKeys: 'Graba un atajo para añadirlo a los atajos de teclado de GNOME.',
      otherKeys: 'El atajo de teclado de GNOME para esta acción usa otras teclas u otra copia de Parlex.',
      remove: 'Quitar de los atajos de teclado de GNOME',
      update: 'Usar estas teclas en los atajos de teclado de GNOME',
    },
    desktopKeys: 'El escritorio activa este atajo con {{keys}}.',
    dictationToggle: {
      desc: 'Mantén pulsado para dictar en la aplicación actual.',
      descDesktop: 'Pulsa una vez para dictar en la aplicación actual y otra vez para parar.',
      title: 'Dictado',
    },
    intro: 'Los atajos funcionan en cualquier lugar de tu escritorio. Haz clic en un atajo y pulsa las teclas que quieras; incluye una tecla modificadora como Ctrl, Alt, Super o Mayús.',
    introDesktop: 'GNOME no deja que ningún programa tome un atajo por sí mismo: añade abajo los atajos de Parlex a los atajos de teclado de GNOME, y GNOME abrirá Parlex cuando los pulses. GNOME avisa a Parlex cuando se pulsa una tecla, pero no cuando se suelta, así que el dictado empieza con una pulsación y termina con la siguiente en lugar de durar mientras mantienes las teclas.',
    introLines: 'Sway no deja que ningún programa tome un atajo por sí mismo: añade las líneas de abajo al archivo de configuración de Sway, y Sway ejecutará Parlex cuando pulses y sueltes las teclas. El dictado dura mientras mantienes las teclas.',
    lines: {
      added: 'El archivo de configuración de Sway tiene estas líneas.',
      copied: 'Copiado',
      copy: 'Copiar las líneas',
      copyFailed: 'No se pudieron copiar las líneas. Selecciónalas y cópialas tú.',
      noKeys: 'Graba un atajo para obtener sus líneas para el archivo de configuración de Sway.',
      otherKeys: 'El archivo de configuración de Sway ejecuta esto con otras teclas, o con otra copia de Parlex.',
      where: 'Añade estas líneas a {{file}} y recarga Sway (Super+Mayús+C por defecto).',
    },
    needsModifier: 'Incluye una tecla modificadora como Ctrl, Alt o Super. Las teclas de función (F1 a F24) también sirven solas.',
    pressKeys: 'Pulsa las teclas',
    problems: {
      duplicate: '«{{name}}» ya usa este atajo, así que este no hace nada.',
      failed: 'No se pudo activar este atajo. Graba otro.',
      noKey: 'Ninguna tecla de la distribución de teclado actual escribe la tecla de este atajo. Vuelve a grabarlo con esta distribución.',
      refused: 'El escritorio rechazó este atajo. Graba otras teclas para volver a pedírselo.',
      taken: 'Otro programa ya usa este atajo, así que no hace nada en Parlex. Graba otro.',
      unavailable: 'Los atajos globales necesitan una sesión X11. Elige una sesión X11 al iniciar sesión.',
    },
    record: 'Grabar atajo',
    recording: 'Grabando…',
    restoreDefaults: 'Restablecer los atajos predeterminados',
    shiftAlone: 'Mayús con una letra, un número o un símbolo quitaría ese carácter a todas las aplicaciones. Añade Ctrl, Alt o Super.',
    source: {
      grab: 'Parlex toma estos atajos por sí mismo.',
      portal: 'Estos atajos pasan por los atajos globales del escritorio.',
      kglobalaccel: 'Estos atajos pasan por los atajos globales de KDE.',
      desktopSettings: 'Estos atajos pasan por los atajos de teclado de GNOME.',
      desktopLines: 'Estos atajos pasan por las asignaciones de teclas de Sway.',
    },
    takenFrom: '{{keys}} lo usaba «{{name}}», que ya no tiene atajo.',
    clearAria: 'Borrar el atajo {{name}}',
    enableAria: 'Usar el atajo {{name}}',
  },
  updater: {
    autoNote: 'Parlex se mantiene actualizado automáticamente. También puedes buscar actualizaciones manualmente.',
    available: 'La versión {{version}} está disponible y descargándose.',
    availableTitle: 'Actualización disponible',
    checkNow: 'Buscar actualizaciones',
    checking: 'Buscando actualizaciones…',
    currentVersion: 'Versión actual',
    downloading: 'Descargando la actualización…',
    error: 'No se pudieron buscar actualizaciones. Inténtalo de nuevo más tarde.',
    installing: 'Instalando la actualización…',
    packageManaged:
      'La versión {{version}} está disponible. Actualiza Parlex con el gestor de paquetes de tu sistema.',
    readyTitle: 'Actualización lista',
    restartToFinish: 'Reinicia Parlex para terminar la actualización.',
    upToDate: 'Tienes la versión más reciente.',
  },
};
