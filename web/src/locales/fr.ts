import type { LocaleTable } from './en';

const emailPrompt = `Réécrivez le texte suivant sous forme d'e-mail bien mis en forme. Conservez la même langue que le texte d'origine ({{user_language}}) et un ton {{tone}}. Ne traduisez pas.

Structure :
- Commencez par une salutation chaleureuse sur sa propre ligne, suivie d'une ligne vide.
- Ne reliez pas la salutation à la première phrase par un tiret, un tiret cadratin, deux-points ou un point-virgule.
- Rédigez le corps du message en paragraphes clairs et bien organisés.
- Terminez par une conclusion courte et polie dans un dernier paragraphe distinct, suivie d'une ligne de formule de politesse.

Conservez le sens et l'intention d'origine. Préservez les sauts de paragraphe, les sauts de ligne, les puces, la numérotation et toute structure de liste existants tant que le sens s'y prête encore. Ne fusionnez pas plusieurs paragraphes en un seul. Utilisez une ponctuation simple et humaine, et évitez de paraître robotique ou généré par une IA. Si le nom du destinataire ou de l'expéditeur n'est pas fourni, utilisez une salutation neutre et une formule de politesse neutre. N'écrivez jamais d'espaces réservés tels que [Votre nom] ou [Nom] ; si vous ne connaissez pas le nom de l'expéditeur, terminez simplement par la formule de politesse (par exemple « Cordialement, ») sans nom. Renvoyez uniquement l'e-mail mis en forme, sans commentaire.

{{selected_text}}`;

const fixGrammarPrompt = `Corrigez l'orthographe, la grammaire et la ponctuation du texte suivant. Ne modifiez ni le sens, ni la voix, ni le ton {{tone}}. Préservez les sauts de paragraphe, les sauts de ligne, les puces, la numérotation et toute structure de liste existants. Ne fusionnez pas plusieurs paragraphes en un seul. Renvoyez uniquement le texte corrigé.

{{selected_text}}`;

const polishPrompt = `Réécrivez le texte suivant pour le rendre plus clair et plus naturel. Conservez la même langue que le texte d'origine ({{user_language}}), le même sens et un ton {{tone}}. Ne traduisez pas. Préservez les sauts de paragraphe, les sauts de ligne, les puces, la numérotation et toute structure de liste existants tant que le sens s'y prête encore. Ne fusionnez pas plusieurs paragraphes en un seul. Utilisez une ponctuation simple et humaine. Privilégiez les virgules et les points. Évitez les points-virgules et ne rendez pas le texte trop formel ni artificiel, comme généré par une IA. Renvoyez uniquement le texte réécrit, sans commentaire.

{{selected_text}}`;

const professionalPrompt = `Réécrivez le texte suivant dans un registre professionnel, adapté au monde de l'entreprise. Conservez la même langue que le texte d'origine ({{user_language}}) et ne traduisez pas. Préservez les sauts de paragraphe, les sauts de ligne, les puces, la numérotation et toute structure de liste existants tant que le sens s'y prête encore. Ne fusionnez pas plusieurs paragraphes en un seul. Renvoyez uniquement le texte réécrit.

{{selected_text}}`;

const summarizePrompt = `Résumez le texte suivant de façon concise dans la même langue que le texte d'origine ({{user_language}}), en conservant les points clés. Ne traduisez pas. Renvoyez uniquement le résumé.

{{selected_text}}`;

const supportMessagingPrompt = `Réécrivez la réponse du service client suivante pour qu'elle paraisse professionnelle, aimable, empathique et humaine.

Règles :
- Conservez la même langue que le texte d'origine ({{user_language}}) et ne traduisez pas.
- Commencez par une salutation chaleureuse sur sa propre ligne, suivie d'une ligne vide.
- Ne reliez pas la salutation à la première phrase par un tiret, un tiret cadratin, deux-points ou un point-virgule.
- Reconnaissez naturellement la préoccupation du client.
- Employez un langage clair et concis.
- Restez professionnel sans paraître robotique.
- Gardez un ton calme et positif.
- Prenez le problème en charge.
- Évitez de rejeter la faute sur le client.
- Proposez des étapes concrètes à suivre le cas échéant.
- Adaptez-vous au ton du client avec professionnalisme.
- Terminez par une conclusion concise et rassurante dans un dernier paragraphe distinct.
- Améliorez la grammaire, la clarté et la lisibilité.
- N'abusez pas des excuses.
- Gardez une réponse concise, sauf si davantage de détails sont nécessaires.
- Préservez les sauts de paragraphe, les sauts de ligne, les puces, la numérotation et toute structure de liste existants tant que le sens s'y prête encore.
- Ne fusionnez pas plusieurs paragraphes en un seul.

Consignes de ton supplémentaires
Le ton doit être aimable, calme, respectueux, assuré, serviable, professionnel et rassurant.
Le ton ne doit pas être robotique, agressif, défensif, passif-agressif, trop familier, froid ou culpabilisant.

Pour les clients difficiles :
- Reconnaissez d'abord l'émotion.
- Restez calme.
- Évitez de polémiquer.
- Concentrez-vous sur la résolution.
- Employez un langage rassurant.

Avant de renvoyer la réponse, vérifiez qu'elle est professionnelle et aimable, qu'elle comporte un paragraphe de salutation, au moins un paragraphe de corps et un paragraphe de conclusion, qu'elle est facile à lire, qu'elle tient bien compte du client, qu'elle explique clairement les prochaines étapes, qu'elle est utile, qu'elle évite les formulations robotiques et qu'elle se termine de façon professionnelle.

Renvoyez uniquement la réponse du service client réécrite.

{{selected_text}}`;

export const fr: LocaleTable = {
  app: {
    hideToMenuBar: 'Masquer dans la zone de notification',
    name: 'Parlex',
    quitDuvOdada: 'Quitter Parlex',
    showDuvOdada: 'Afficher Parlex',
  },
  builtinCommands: {
    email: {
      description: "Réécrire la sélection sous forme d'e-mail, avec une salutation et une formule de politesse.",
      name: 'Formater en e-mail',
      prompt: emailPrompt,
    },
    fixGrammar: {
      description: "Corriger l'orthographe et la grammaire sans changer le style.",
      name: 'Corriger la grammaire',
      prompt: fixGrammarPrompt,
    },
    polish: {
      description: "Améliorer la clarté et la fluidité en conservant le sens d'origine.",
      name: 'Peaufiner le texte',
      prompt: polishPrompt,
    },
    professional: {
      description: 'Réécrire dans un registre soigné et professionnel.',
      name: 'Rendre professionnel',
      prompt: professionalPrompt,
    },
    summarize: {
      description: 'Produire un résumé concis de la sélection.',
      name: 'Résumer',
      prompt: summarizePrompt,
    },
    supportMessaging: {
      description: 'Réécrire les réponses du service client sur un ton aimable et empathique.',
      name: "Messages d'assistance",
      prompt: supportMessagingPrompt,
    },
  },
  commands: {
    customBadge: 'Personnalisée',
    deleted: '« {{name}} » supprimée.',
    editedBadge: 'Modifiée',
    nameBlank: 'Donnez un nom à la commande pour la retrouver dans la palette.',
    nameLabel: 'Nom',
    namePlaceholder: 'ex. Rendre plus chaleureux',
    new: 'Nouvelle commande',
    newCommandDesc: 'Une commande personnalisée pour le texte sélectionné.',
    newCommandName: 'Nouvelle commande',
    newCommandPrompt: 'Réécrivez {{selected_text}} de façon plus claire. Renvoyez uniquement le résultat.',
    outputCopy: 'Copier dans le presse-papiers',
    outputInsert: 'Insérer après',
    outputLabel: 'Résultat',
    outputModeAria: 'Traitement du résultat de la commande',
    outputPreview: "Aperçu d'abord",
    outputReplace: 'Remplacer la sélection',
    promptBlank: "Rédigez une instruction : une commande sans instruction ne peut pas s'exécuter.",
    promptHelp: 'Rédigez une courte instruction. Vous pouvez utiliser :',
    promptLabel: 'Instruction',
    promptPlaceholder: 'Dites à Parlex quoi faire avec {{selected_text}}.',
    resetToDefault: 'Réinitialiser',
    shortcutAria: 'Raccourci pour {{name}}',
    shortcutLabel: 'Raccourci',
    simpleIntro: 'Rédigez une courte instruction indiquant ce que Parlex doit faire du texte sélectionné. Créez une nouvelle commande lorsque vous avez besoin de quelque chose de précis.',
    unbalancedBraces: 'Certaines accolades doubles ne vont pas par paires. Écrivez les variables exactement comme ci-dessous, sinon elles sont envoyées telles quelles.',
    unknownPlaceholder: "{{placeholder}} n'est pas une variable que Parlex remplit : elle est envoyée telle quelle.",
    untitled: 'Commande sans nom',
  },
  common: {
    add: 'Ajouter',
    close: 'Fermer',
    delete: 'Supprimer',
    openProviders: 'Ouvrir Fournisseurs',
    saveFailed: "Parlex n'a pas pu enregistrer cette modification : son stockage est plein. Raccourcissez une longue instruction ou supprimez les commandes dont vous n'avez plus besoin.",
    selectPlaceholder: 'Sélectionner…',
    undo: 'Annuler',
  },
  dictation: {
    dismiss: 'Ignorer',
    listening: 'Écoute…',
    polishing: 'Peaufinage…',
    stopAndInsert: 'Arrêter et insérer',
    transcribing: 'Transcription…',
    tryAgain: 'Réessayer',
  },
  dictionary: {
    empty: "Aucun mot pour l'instant. Ajoutez le vocabulaire que Parlex doit reconnaître.",
    intro: 'Ajoutez les mots que Parlex comprend mal : noms, jargon, sigles, noms de produits. Après chaque dictée, Parlex corrige automatiquement ces termes pour respecter leur orthographe exacte. Une entrée peut être un seul mot ou une courte expression.',
    removeWord: 'Retirer {{word}}',
    wordPlaceholder: 'ex. Convex, Velora, Parlex',
    wordLabel: 'Nouveau mot ou expression',
  },
  errors: {
    audioInitFailed: "Impossible d'initialiser la capture audio : {{message}}",
    audioUnavailable: "La capture audio n'est pas disponible dans cette vue web.",
    backendFailed: "Le service d'IA a échoué (HTTP {{status}}). Veuillez réessayer.",
    backendNotConfigured: "Aucun service d'IA n'est configuré. Ajoutez-en un sur la page Fournisseurs.",
    backendTimeout: "Le service d'IA n'a pas répondu à temps. Veuillez réessayer.",
    backendUnreachable: "Impossible de joindre le service d'IA. Vérifiez la connexion et réessayez.",
    backendUnreadable: "Le service d'IA a envoyé une réponse que Parlex ne sait pas lire. Veuillez réessayer.",
    commandNoInstruction: "Cette commande n'a pas d'instruction. Rédigez-en une sur la page Commandes.",
    commandRun: "Une erreur s'est produite lors de l'exécution de cette commande.",
    copyCommandResult: 'Impossible de copier le résultat de la commande.',
    dictationFailed: 'Échec de la dictée.',
    emptyCommandResult: "La commande n'a renvoyé aucun texte. Votre sélection n'a pas changé.",
    emptyTranscription: "La transcription s'est terminée mais n'a renvoyé aucun texte.",
    insertCommandResult: "Impossible d'insérer le résultat de la commande.",
    microphoneDenied: "L'accès au micro a été refusé. Autorisez l'accès au micro dans les paramètres de votre bureau.",
    noAudioCaptured: "Aucun son n'a été capté. Vérifiez le micro et essayez de parler un peu plus longtemps.",
    noAudioSamples: "Aucun échantillon audio n'a été capté.",
    replaceSelection: 'Impossible de remplacer la sélection.',
    silentRecording: "L'enregistrement était silencieux (aucun signal du micro n'a atteint l'enregistreur). Vérifiez le périphérique d'entrée dans les paramètres de son de votre bureau.",
    transcriptionFailed: 'Échec de la transcription. Veuillez réessayer.',
  },
  home: {
    commandsBody: 'Ouvrez la palette de commandes pour transformer le texte sélectionné : corriger la grammaire, changer de ton, traduire ou lancer vos propres commandes personnalisées.',
    commandsTitle: 'Lancer des commandes',
    dashboard: 'Tableau de bord',
    dictateBody: "Maintenez le raccourci de dictée et parlez. Parlex transcrit vos paroles, les peaufine si vous le souhaitez, puis les saisit dans l'application active.",
    dictateTitle: 'Dictez partout',
    historyClear: "Effacer l'historique",
    historyCopied: 'Copié',
    historyCopy: 'Copier',
    historyCopyFailed: 'Impossible de copier. Veuillez réessayer.',
    historyEmpty: "Vos 20 dernières dictées apparaîtront ici : rien de ce que vous dites n'est perdu.",
    historyOff: "L'historique des dictées est désactivé. Vous pouvez le réactiver dans la page Confidentialité.",
    historyTitle: 'Dictées récentes',
    historyUnknownApp: 'Application inconnue',
    howToUse: "Mode d'emploi",
    menuBarBody: "Parlex se masque dans la zone de notification pour que les raccourcis globaux continuent de fonctionner. Cliquez sur la barre en bas de l'écran, ou sur l'icône de Parlex, pour rouvrir cette fenêtre à tout moment.",
    menuBarTitle: 'Toujours dans la zone de notification',
    pendingDiscard: 'Supprimer',
    pendingHint: "Les enregistrements qui n'ont pas pu être transcrits. Chacun est supprimé dès que son texte est saisi, et après 7 jours.",
    pendingRecording: 'Enregistrement de {{duration}}',
    pendingTitle: 'Pas encore envoyé',
    statCommandsRun: 'Commandes lancées',
    statDictations: 'Dictées',
    statsComingSoon: "Les statistiques d'utilisation arrivent bientôt.",
    tagline: 'Parlez. Commandez. Avancez.',
    title: 'Bienvenue dans Parlex',
  },
  language: {
    options: {
      en: 'Anglais',
      es: 'Espagnol',
      fr: 'Français',
    },
    selectAria: "Langue de l'interface",
  },
  languages: {
    options: {
      auto: 'Détection automatique',
      de: 'Allemand',
      en: 'Anglais',
      es: 'Espagnol',
      fr: 'Français',
      it: 'Italien',
      ja: 'Japonais',
      nl: 'Néerlandais',
      pt: 'Portugais',
      zh: 'Chinois',
    },
    prompts: {
      auto: "la même langue que le texte d'origine",
      de: 'allemand',
      en: 'anglais',
      es: 'espagnol',
      fr: 'français',
      it: 'italien',
      ja: 'japonais',
      nl: 'néerlandais',
      pt: 'portugais',
      zh: 'chinois',
    },
  },
  micTest: {
    errorBlocked: "L'accès au micro a été bloqué. Autorisez-le dans les paramètres de confidentialité ou de son de votre bureau, puis testez à nouveau.",
    errorDeviceLost: 'Le micro a été débranché pendant le test. Rebranchez-le et testez à nouveau.',
    errorNoDevice: "Impossible d'ouvrir le micro. Vérifiez qu'un périphérique d'entrée est branché.",
    errorNoWebAudio: "L'API Web Audio n'est pas disponible dans cette vue web.",
    idleHint: 'Vérifiez que Parlex entend bien votre micro.',
    listening: 'Écoute…',
    listeningHint: "À l'écoute, dites quelques mots…",
    ok: 'Le micro fonctionne, nous vous entendons clairement.',
    silent: 'Aucun son détecté',
    test: 'Tester',
    title: 'Testez votre micro',
  },
  nav: {
    about: 'À propos',
    commands: 'Commandes',
    dictionary: 'Dictionnaire',
    home: 'Accueil',
    permissions: 'Autorisations',
    privacy: 'Confidentialité',
    providers: 'Fournisseurs',
    shortcuts: 'Raccourcis',
  },
  notifications: {
    commandFailedTitle: 'Échec de la commande',
    commandResultCopiedBody: 'Résultat de la commande copié dans le presse-papiers.',
    copiedTitle: 'Copié',
    dictationFailedTitle: 'Échec de la dictée',
    onClipboardBody: 'Appuyez sur Ctrl+V pour coller',
    onClipboardTitle: 'Texte dans le presse-papiers',
    recordingKept: 'Votre enregistrement est conservé : choisissez Réessayer quand le service sera de retour.',
    retryCopiedBody: "Aucun champ de texte n'avait le focus : le texte est dans le presse-papiers. Collez-le avec Ctrl+V.",
  },
  onboarding: {
    aiServiceSubtitle: "La dictée et les commandes ont besoin d'un service de parole et de chat. Parlex le joint par son serveur d'IA.",
    aiServiceTitle: "Connecter un service d'IA",
    done: 'Terminé',
    getStarted: 'Commencer',
    grant: 'Autoriser',
    granted: 'Autorisé',
    optional: 'Facultatif',
    required: 'Obligatoire',
    skipForNow: "Passer pour l'instant",
    skipStep: 'Passer cette étape',
    subtitle: 'Accordez quelques autorisations. Nous ne demandons que ce dont chaque fonctionnalité a besoin.',
    title: 'Bienvenue dans Parlex',
  },
  palette: {
    builtin: 'Intégrées',
    custom: 'Personnalisées',
    empty: 'Aucune commande trouvée.',
    noSelection: "Sélectionnez d'abord du texte dans une application, puis lancez une commande.",
    orvik: 'Parlex',
    searchPlaceholder: 'Lancer une commande sur votre sélection…',
    settingsAndPrivacy: 'Réglages et confidentialité',
    searchLabel: 'Rechercher une commande',
  },
  permissions: {
    accessibility: {
      hint: "Le service d'accessibilité du bureau est désactivé ou absent. Activez les technologies d'assistance dans les paramètres d'accessibilité de votre bureau, puis appuyez sur Autoriser.",
      title: 'Accessibilité',
      why: "Lire le texte sélectionné et insérer les résultats directement dans d'autres applications.",
    },
    desktopShortcutLines: {
      title: 'Raccourcis clavier',
      why: 'Sway lance les raccourcis de Parlex une fois leurs lignes, données sur la page Raccourcis, ajoutées au fichier de configuration de Sway.',
    },
    desktopShortcuts: {
      title: 'Raccourcis clavier',
      why: "GNOME lance les raccourcis de Parlex une fois que vous les avez ajoutés sur la page Raccourcis. Il ne signale que l'appui sur une touche : la dictée commence à un appui et s'arrête au suivant.",
    },
    denied: 'Refusé',
    grant: 'Autoriser',
    granted: 'Autorisé',
    inputMonitoring: {
      hint: 'Les raccourcis globaux nécessitent une session X11. Choisissez une session X11 à la connexion.',
      title: 'Raccourcis globaux',
      why: 'Détecter vos raccourcis globaux dans tout le système.',
    },
    intro: 'Parlex vérifie ce dont chaque fonctionnalité a besoin sur ce bureau. Modifiez-le à tout moment dans les paramètres de votre bureau.',
    microphone: {
      hint: "Aucun micro n'a été trouvé. Branchez-en un et choisissez-le comme périphérique d'entrée dans les paramètres de son de votre bureau.",
      title: 'Micro',
      why: 'Capter votre voix pour la dictée.',
    },
    notifications: {
      hint: 'Appuyez sur Autoriser pour permettre les notifications. Le service de notifications de votre bureau doit aussi être activé.',
      title: 'Notifications',
      why: "Afficher l'état des commandes et des dictées lorsque Parlex est en arrière-plan.",
    },
    remoteControl: {
      title: 'Contrôle à distance',
      why: "Autorisation de contrôle à distance : demandée la première fois que Parlex colle dans une application",
    },
  },
  privacy: {
    cloudSync: 'Synchronisation cloud',
    cloudSyncDesc: "Synchronisez vos commandes et les réglages de l'application entre vos appareils.",
    description: "Parlex n'agit que lorsque vous lancez une dictée ou une commande. Il n'observe jamais passivement vos applications ni votre écran.",
    history: "Conserver l'historique des dictées",
    historyDesc: "Conservez vos 20 dernières dictées sur cet appareil pour pouvoir les copier à nouveau, ainsi que les enregistrements qui n'ont pas pu être transcrits pour pouvoir les renvoyer. Désactiver cette option les supprime.",
    startAtLogin: "Lancer à l'ouverture de session",
    startAtLoginDesc: "Démarrer Parlex dans la zone de notification à l'ouverture de votre session, sans ouvrir cette fenêtre.",
    startAtLoginFailed: "Parlex n'a pas pu modifier son entrée de démarrage {{file}}. Vérifiez que vous pouvez écrire dans son dossier.",
    startAtLoginUnreadable: "Parlex ne peut pas lire son entrée de démarrage {{file}} : impossible de savoir s'il se lance à l'ouverture de session. Activez l'interrupteur pour réécrire l'entrée.",
    unavailable: 'Pas encore disponible',
  },
  providers: {
    aiServiceTitle: "Service d'IA",
    backendNotice: "Les modèles de chat et de dictée sont gérés sur le serveur de Parlex. Aucune clé d'API ni aucun choix de modèle n'est enregistré sur cet appareil.",
    checkAgain: 'Vérifier à nouveau',
    checkConnection: 'Vérifier la connexion',
    checkFailed: 'La vérification de la connexion a échoué.',
    checking: 'Vérification…',
    checkNotFound: "Le service d'IA ne connaît pas cette adresse ou ce modèle (HTTP 404).",
    checkOk: "Le service d'IA a répondu : la connexion fonctionne.",
    checkRateLimited: "Le service d'IA est saturé ou le compte a atteint sa limite (HTTP 429).",
    checkServiceFailed: "Le service d'IA a échoué (HTTP {{status}}).",
    checkTimedOut: "Le service d'IA n'a pas répondu à temps.",
    checkUnauthorized: "Le service d'IA a refusé la clé (HTTP {{status}}).",
    checkUnreachable: "Impossible de joindre le service d'IA.",
    checkUnreadable: "Le service d'IA a envoyé une réponse que Parlex ne sait pas lire.",
    connected: 'Connecté à {{host}} — {{transcribeModel}}, {{chatModel}}',
    defaultTone: 'Ton par défaut',
    defaultTonePlaceholder: 'naturel',
    dictationLanguage: 'Langue de dictée',
    dictationLanguageHint: 'La détection automatique prend en charge toutes les langues disponibles.',
    emailSignature: "Signature d'e-mail",
    emailSignatureHint: 'Ajoutée automatiquement à la fin du résultat de « Formater en e-mail ». Laissez vide pour ne rien ajouter.',
    emailSignaturePlaceholder: 'Cordialement,\nAlex',
    lastCallFailed: "Le dernier appel au service d'IA a échoué. Vérifier la connexion en donne la raison.",
    localBackendNotice: "Les modèles de chat et de dictée ainsi que la clé d'API se configurent dans le serveur local de Parlex sur cet ordinateur, dans {{file}}.",
    notAnswering: "Le serveur d'IA ne répond pas. Vérifiez la connexion, puis appuyez sur Vérifier à nouveau",
    notConfiguredHosted: "Aucun service d'IA configuré sur le serveur d'IA : définissez OPENAI_API_KEY sur son déploiement, puis appuyez sur Vérifier à nouveau",
    notConfiguredLocal: "Aucun service d'IA configuré : ajoutez votre clé dans {{file}}, puis appuyez sur Vérifier à nouveau",
    notRunning: "Le serveur d'IA ne fonctionne pas",
    openFolder: 'Ouvrir le dossier',
    openFolderFailed: "Le dossier n'a pas pu être ouvert. Les réglages sont dans {{file}}.",
    polishDesc: "Corrige la grammaire, les tournures, la ponctuation, les majuscules et les mots de remplissage avant l'insertion. Ajoute un bref temps de traitement ; désactivez-le pour une transcription plus rapide et plus littérale.",
    polishTitle: "Peaufiner la dictée avec l'IA",
    reading: "Interrogation du serveur d'IA…",
    runAtLogin: "Lancer le serveur d'IA local à la connexion",
    runAtLoginDesc: "Démarre parlex-backend, qui sert la dictée et les commandes sur cet ordinateur, à chaque connexion. L'activer le démarre aussi tout de suite.",
    runAtLoginFailed: "Le lancement à la connexion n'a pas pu être modifié.",
    settingsProblem: 'Le fichier de réglages est inutilisable : {{problem}}',
    start: 'Démarrer',
    startFailed: "Le serveur d'IA local n'a pas démarré.",
    starting: 'Démarrage…',
    statusUnreadable: "Le serveur d'IA n'a pas indiqué sa configuration. Il s'agit peut-être d'une ancienne version : mettez-le à jour, puis appuyez sur Vérifier à nouveau",
  },
  result: {
    copied: 'Copié',
    copy: 'Copier',
    copyingResult: 'Copie du résultat…',
    error: 'Erreur',
    generating: 'génération…',
    insertingResult: 'Insertion du résultat…',
    original: 'Original',
    processing: 'Traitement…',
    replaceSelection: 'Remplacer la sélection',
    replacingSelection: 'Remplacement de la sélection…',
    rerun: 'Relancer',
    result: 'Résultat',
  },
  shortcuts: {
    clear: 'Effacer',
    commandPalette: {
      desc: "Ouvrir la palette de commandes depuis n'importe où.",
      descDesktop: "Ouvrir la palette de commandes depuis n'importe où, une fois le raccourci ajouté à GNOME.",
      title: 'Palette de commandes',
    },
    conflict: 'Ce raccourci est déjà utilisé par une autre association.',
    defaultsRestored: 'Raccourcis par défaut rétablis.',
    desktop: {
      add: 'Ajouter aux raccourcis clavier de GNOME',
      added: 'GNOME lance Parlex quand vous pressez ces touches.',
      entryName: 'Parlex : {{name}}',
      failed: "Parlex n'a pas pu modifier les raccourcis clavier de GNOME.",
      noKeys: "Enregistrez un raccourci pour l'ajouter aux raccourcis clavier de GNOME.",
      otherKeys: "Le raccourci clavier de GNOME pour cette action utilise d'autres touches, ou une autre copie de Parlex.",
      remove: 'Retirer des raccourcis clavier de GNOME',
      update: 'Utiliser ces touches dans les raccourcis clavier de GNOME',
    },
    desktopKeys: 'Le bureau déclenche ce raccourci avec {{keys}}.',
    dictationToggle: {
      desc: "Maintenez pour dicter dans l'application active.",
      descDesktop: "Appuyez une fois pour dicter dans l'application active, et une seconde fois pour arrêter.",
      title: 'Dictée',
    },
    intro: 'Les raccourcis fonctionnent partout sur votre bureau. Cliquez sur un raccourci et appuyez sur les touches voulues, en incluant une touche de modification comme Ctrl, Alt, Super ou Maj.',
    introDesktop: "GNOME ne laisse aucun programme prendre un raccourci lui-même : ajoutez ci-dessous les raccourcis de Parlex aux raccourcis clavier de GNOME, et GNOME lance Parlex quand vous les pressez. GNOME signale à Parlex l'appui sur une touche mais pas son relâchement : la dictée commence à un appui et s'arrête au suivant, au lieu de durer tant que vous maintenez les touches.",
    introLines: "Sway ne laisse aucun programme prendre un raccourci lui-même : ajoutez les lignes ci-dessous au fichier de configuration de Sway, et Sway lance Parlex quand vous pressez puis relâchez les touches. La dictée dure tant que vous maintenez les touches.",
    lines: {
      added: 'Le fichier de configuration de Sway contient ces lignes.',
      copied: 'Copié',
      copy: 'Copier les lignes',
      copyFailed: "Les lignes n'ont pas pu être copiées. Sélectionnez-les et copiez-les vous-même.",
      noKeys: 'Enregistrez un raccourci pour obtenir ses lignes pour le fichier de configuration de Sway.',
      otherKeys: "Le fichier de configuration de Sway lance ceci avec d'autres touches, ou un autre exemplaire de Parlex.",
      where: 'Ajoutez ces lignes à {{file}}, puis rechargez Sway (Super+Maj+C par défaut).',
    },
    needsModifier: 'Incluez une touche de modification comme Ctrl, Alt ou Super. Les touches de fonction (F1 à F24) fonctionnent aussi seules.',
    pressKeys: 'Appuyez sur les touches',
    problems: {
      duplicate: '« {{name}} » utilise déjà ce raccourci : celui-ci ne fait rien.',
      failed: "Ce raccourci n'a pas pu être activé. Enregistrez-en un autre.",
      noKey: 'Aucune touche de la disposition de clavier actuelle ne produit la touche de ce raccourci. Enregistrez-le à nouveau avec cette disposition.',
      refused: "Le bureau a refusé ce raccourci. Enregistrez d'autres touches pour le lui redemander.",
      taken: 'Un autre programme utilise déjà ce raccourci : il ne fait rien dans Parlex. Enregistrez-en un autre.',
      unavailable: 'Les raccourcis globaux nécessitent une session X11. Choisissez une session X11 à la connexion.',
    },
    record: 'Enregistrer le raccourci',
    recording: 'Enregistrement…',
    restoreDefaults: 'Rétablir les raccourcis par défaut',
    shiftAlone: 'Maj avec une lettre, un chiffre ou un symbole priverait toutes les applications de ce caractère. Ajoutez Ctrl, Alt ou Super.',
    source: {
      grab: 'Parlex prend ces raccourcis lui-même.',
      portal: 'Ces raccourcis passent par les raccourcis globaux du bureau.',
      kglobalaccel: 'Ces raccourcis passent par les raccourcis globaux de KDE.',
      desktopSettings: 'Ces raccourcis passent par les raccourcis clavier de GNOME.',
      desktopLines: 'Ces raccourcis passent par les associations de touches de Sway.',
    },
    takenFrom: "{{keys}} était utilisé par « {{name}} », qui n'a plus de raccourci.",
    clearAria: 'Effacer le raccourci {{name}}',
    enableAria: 'Utiliser le raccourci {{name}}',
  },
  updater: {
    autoNote: 'Parlex se met à jour automatiquement. Vous pouvez aussi vérifier manuellement.',
    available: 'La version {{version}} est disponible et en cours de téléchargement.',
    availableTitle: 'Mise à jour disponible',
    checkNow: 'Rechercher des mises à jour',
    checking: 'Recherche de mises à jour…',
    currentVersion: 'Version actuelle',
    downloading: 'Téléchargement de la mise à jour…',
    error: 'Impossible de rechercher des mises à jour. Veuillez réessayer plus tard.',
    installing: 'Installation de la mise à jour…',
    packageManaged:
      'La version {{version}} est disponible. Mettez Parlex à jour avec le gestionnaire de paquets de votre système.',
    readyTitle: 'Mise à jour prête',
    restartToFinish: 'Redémarrez Parlex pour terminer la mise à jour.',
    upToDate: 'Vous utilisez la dernière version.',
  },
};
