/*
 * Turns the arguments of one call into a single request, and holds the English, French and Spanish
 * texts that go with it. The locale variables give the language, which the parser and the
 * translated texts take as a parameter. Parsing matches the arguments against a table of options,
 * lets help and version win, then checks that at most one option is left. A bad argument comes
 * back as an invalid request with its message already translated. Nothing is kept between calls,
 * as the shared table is constant.
 */
#include "host/command_line.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <array>
#include <optional>

#include "host/app_config.h"
#include "host/command_id.h"

namespace parlex::host {

namespace {

// One row of the option table. parseCommandLine compares pointers to rows, so a row's address is
// what tells a repeated option from a conflicting one.
struct Option {
    // Compared whole, dashes included, so "--run-command=builtin.polish" matches no row.
    const char* name;
    Request request;
    // The next argument is a command's id.
    bool takesId = false;
};

// The array takes its size from the rows, and a new option without an id needs no change in
// parseCommandLine. Names must differ: the search does not stop at the first match, so the last of
// two equal names would win. helpText lists the options by hand in three languages and has to
// follow.
constexpr std::array kOptions{
    Option{"--show", Request::Show},
    Option{"--toggle-dictation", Request::ToggleDictation},
    Option{"--dictation-press", Request::DictationPress},
    Option{"--dictation-release", Request::DictationRelease},
    Option{"--palette", Request::Palette},
    Option{"--run-command", Request::RunCommand, true},
    Option{"--quit", Request::Quit},
    Option{"--background", Request::StartInBackground},
    Option{"--help", Request::Help},
    Option{"--version", Request::Version},
};

// Maps a locale name or one LANGUAGE entry to a language that has texts here; nullopt lets the
// caller try its next choice. The parameter is a copy because it is shortened in place.
std::optional<Language> languageOf(QString locale) {
    // "fr_CA.UTF-8@euro" → "fr"
    const qsizetype end = locale.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
    // Without a separator the search gives -1 and the name is compared as it stands, so a plain
    // "fr" works too.
    if (end >= 0) locale.truncate(end);
    if (locale == QLatin1String("en")) return Language::English;
    if (locale == QLatin1String("fr")) return Language::French;
    if (locale == QLatin1String("es")) return Language::Spanish;
    // Reached by "de", by "C", and by the empty text left when a name begins with a separator.
    return std::nullopt;
}

// Chooses one of three parallel texts. They share one type, so the compiler cannot notice swapped
// translations: the order is English, French, Spanish. Markers such as %1 come back unfilled, for
// the caller's arg().
QString pick(Language language, const char* english, const char* french, const char* spanish) {
    switch (language) {
    // The texts hold accented letters and guillemets, which take two bytes each in UTF-8; read as
    // Latin-1, each would come out as two wrong characters.
    case Language::French: return QString::fromUtf8(french);
    case Language::Spanish: return QString::fromUtf8(spanish);
    case Language::English: break;
    }
    // Standing after the switch, this also answers for a value outside the enum.
    return QString::fromUtf8(english);
}

// Puts the language's own quotation marks around an argument, with inner spaces in French: --show
// becomes "--show", « --show » or «--show». The result then fills a marker in a longer message.
QString quoted(const QString& option, Language language) {
    return pick(language, "\"%1\"", "« %1 »", "«%1»").arg(option);
}

}  // namespace

// Looks only at the map it is given. With LANG "fr_CA.UTF-8" and LANGUAGE "de:es", "de" has no
// texts here and is passed over, then "es" gives Spanish; without LANGUAGE the same LANG gives
// French.
Language sessionLanguage(const QMap<QString, QString>& environment) {
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A missing key gives an empty string, so a variable that is unset and one set to nothing
        // both fall through to the next name.
        locale = environment.value(QLatin1String(name));
        if (!locale.isEmpty()) break;
    }
    // The C locale speaks English whatever LANGUAGE asks for.
    if (locale.isEmpty() || locale == QLatin1String("C") || locale.startsWith(QLatin1String("C.")) ||
        locale == QLatin1String("POSIX")) {
        // Returning before LANGUAGE is read is what keeps it out: LANG "C.UTF-8" with LANGUAGE
        // "fr" stays English. So does a session where none of the three variables has a value.
        return Language::English;
    }
    for (const QString& entry : environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (const auto language = languageOf(entry)) return *language;
    }
    // No LANGUAGE entry matched, so the locale itself decides: "de_DE.UTF-8" is cut to "de",
    // matches nothing and ends as English.
    return languageOf(locale).value_or(Language::English);
}

// Copies the process's environment into the map the other overload reads. Both must name the same
// variables, since one left out here would look unset there.
Language sessionLanguage() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QMap<QString, QString> values;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        values.insert(QLatin1String(name), environment.value(QLatin1String(name)));
    }
    return sessionLanguage(values);
}

// Gathers the options before choosing, so problems found on the way return ahead of any help:
// "--help --bogus" is Invalid. Repeats and conflicts are looked for only after the help and
// version check, so "--help --show --quit" is Help. The language affects nothing but the problem
// text.
CommandLine parseCommandLine(const QStringList& arguments, Language language) {
    QList<const Option*> given;
    // Leaves this function only with RunCommand: a second option beside --run-command makes the
    // call Invalid, and Help and Version return an empty id.
    QString commandId;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        const Option* found = nullptr;
        for (const Option& option : kOptions) {
            if (argument == QLatin1String(option.name)) found = &option;
        }
        // A bare word or an empty argument ends up here too, as there are no positional arguments.
        if (!found) {
            return {Request::Invalid, {}, pick(language, "unknown option %1", "option inconnue %1", "opción desconocida %1")
                                              .arg(quoted(argument, language))};
        }
        given.append(found);
        if (!found->takesId) continue;
        // Steps onto the id so that the loop does not read it as an option. For "--run-command
        // builtin.polish", at goes from 0 to 1, below the size of 2; with the option alone it
        // reaches 1, which is the size, and there is no id to read.
        if (++at == arguments.size()) {
            return {Request::Invalid, {},
                    pick(language, "%1 needs a command's id, such as builtin.polish",
                         "%1 attend l'identifiant d'une commande, comme builtin.polish",
                         "%1 necesita el identificador de un comando, como builtin.polish")
                        .arg(quoted(argument, language))};
        }
        // The next argument counts as the id whatever it looks like: in "--run-command --help" the
        // id is "--help", which lacks the form, so the answer is Invalid and not the help.
        if (!isCommandId(arguments.at(at))) {
            return {Request::Invalid, {},
                    pick(language, "%1 is not a command's id (builtin.NAME or custom.DIGITS)",
                         "%1 n'est pas un identifiant de commande (builtin.NOM ou custom.CHIFFRES)",
                         "%1 no es un identificador de comando (builtin.NOMBRE o custom.DÍGITOS)")
                        .arg(quoted(arguments.at(at), language))};
        }
        // A second --run-command overwrites the first id, but the repeat check below then rejects
        // the call.
        commandId = arguments.at(at);
    }
    // The outer loop goes over the requests and not the arguments, so --help beats --version
    // whichever was written first.
    for (const Request wins : {Request::Help, Request::Version}) {
        for (const Option* option : given) {
            if (option->request == wins) return {wins, {}, {}};
        }
    }
    // The first option passes both checks below because this is still null; a further one always
    // fails one of them.
    const Option* chosen = nullptr;
    for (const Option* option : given) {
        // Has to come before the conflict check, which would otherwise say that an option cannot
        // be used together with itself. Only the first option is compared: "--show --quit --show"
        // stops at --quit, as a conflict.
        if (option == chosen) {
            return {Request::Invalid, {}, pick(language, "%1 is given more than once", "%1 est donnée plus d'une fois",
                                           "%1 se ha indicado más de una vez")
                                          .arg(quoted(QLatin1String(option->name), language))};
        }
        if (chosen) {
            return {Request::Invalid, {},
                    pick(language, "%1 and %2 cannot be used together", "%1 et %2 ne peuvent pas être utilisées ensemble",
                         "%1 y %2 no se pueden usar juntas")
                        .arg(quoted(QLatin1String(chosen->name), language), quoted(QLatin1String(option->name), language))};
        }
        chosen = option;
    }
    return {chosen ? chosen->request : Request::Start, commandId, {}};
}

// Each language is one literal, which the compiler joins from adjacent pieces. The commas that
// separate the languages stand after the English and the French exit status; a comma lost there
// would merge two languages and leave pick an argument short.
QString helpText(Language language) {
    return pick(language,
                "Usage: parlex [OPTION]\n"
                "\n"
                "Parlex, the dictation and writing assistant. Without an option, starts Parlex, or shows\n"
                "the dashboard of the Parlex already running.\n"
                "\n"
                "Options:\n"
                "  --show               show the dashboard (starting Parlex when it is not running)\n"
                "  --toggle-dictation   start a dictation into the focused application; the next call\n"
                "                       stops it and types the text\n"
                "  --dictation-press    the dictation key went down: a dictation starts, as when Parlex\n"
                "                       takes the key itself\n"
                "  --dictation-release  the dictation key came up: the dictation stops and types the text\n"
                "  --palette            open the command palette on the selected text\n"
                "  --run-command ID     run one command on the selected text, as its shortcut does; ID is\n"
                "                       the command's id (builtin.polish, custom.1712345678901), as in the\n"
                "                       lines the Commands page gives for a desktop's key bindings\n"
                "  --quit               quit the running Parlex\n"
                "  --background         start without showing the dashboard, as at login\n"
                "  --help               show this help\n"
                "  --version            show the version\n"
                "\n"
                "On a Wayland desktop, Parlex's windows go through its X11 compatibility (Xwayland), so\n"
                "that they never take the focus from the application you write in. Text reaches other\n"
                "applications through their accessibility interface; where it has to be pasted, the desktop\n"
                "asks once whether Parlex may control the keyboard. Where no program may take a shortcut\n"
                "itself (GNOME), bind a key to parlex --toggle-dictation in the desktop's keyboard settings.\n"
                "Where the desktop runs commands on a key's press and release (Sway), bind them to\n"
                "parlex --dictation-press and parlex --dictation-release to hold the key while you talk.\n"
                "A command's own key is bound to parlex --run-command ID the same way.\n"
                "\n"
                "Exit status: 0 done, 1 Parlex is not running or did not answer, 2 bad options.\n",

                "Utilisation : parlex [OPTION]\n"
                "\n"
                "Parlex, l'assistant de dictée et d'écriture. Sans option, démarre Parlex, ou affiche le\n"
                "tableau de bord du Parlex déjà lancé.\n"
                "\n"
                "Options :\n"
                "  --show               afficher le tableau de bord (en démarrant Parlex s'il ne tourne pas)\n"
                "  --toggle-dictation   démarrer une dictée dans l'application active ; l'appel suivant\n"
                "                       l'arrête et saisit le texte\n"
                "  --dictation-press    la touche de dictée est enfoncée : une dictée démarre, comme quand\n"
                "                       Parlex prend la touche lui-même\n"
                "  --dictation-release  la touche de dictée est relâchée : la dictée s'arrête et saisit le texte\n"
                "  --palette            ouvrir la palette de commandes sur le texte sélectionné\n"
                "  --run-command ID     lancer une commande sur le texte sélectionné, comme son raccourci ;\n"
                "                       ID est l'identifiant de la commande (builtin.polish,\n"
                "                       custom.1712345678901), comme dans les lignes que la page Commandes\n"
                "                       donne pour les associations de touches d'un bureau\n"
                "  --quit               quitter le Parlex lancé\n"
                "  --background         démarrer sans le tableau de bord, comme à l'ouverture de session\n"
                "  --help               afficher cette aide\n"
                "  --version            afficher la version\n"
                "\n"
                "Sur un bureau Wayland, les fenêtres de Parlex passent par sa compatibilité X11 (Xwayland),\n"
                "pour ne jamais prendre le focus à l'application dans laquelle vous écrivez. Le texte\n"
                "arrive dans les autres applications par leur interface d'accessibilité ; là où il faut le\n"
                "coller, le bureau demande une fois si Parlex peut contrôler le clavier. Là où aucun\n"
                "programme ne peut prendre un raccourci lui-même (GNOME), associez une touche à\n"
                "parlex --toggle-dictation dans les réglages du clavier du bureau. Là où le bureau lance des\n"
                "commandes à l'appui et au relâchement d'une touche (Sway), associez-les à\n"
                "parlex --dictation-press et parlex --dictation-release pour maintenir la touche en parlant.\n"
                "La touche d'une commande s'associe de même à parlex --run-command ID.\n"
                "\n"
                "Code de sortie : 0 fait, 1 Parlex ne tourne pas ou n'a pas répondu, 2 options incorrectes.\n",

                "Uso: parlex [OPCIÓN]\n"
                "\n"
                "Parlex, el asistente de dictado y escritura. Sin opciones, inicia Parlex o muestra el\n"
                "panel del Parlex que ya está en marcha.\n"
                "\n"
                "Opciones:\n"
                "  --show               mostrar el panel (iniciando Parlex si no está en marcha)\n"
                "  --toggle-dictation   iniciar un dictado en la aplicación activa; la siguiente llamada\n"
                "                       lo detiene y escribe el texto\n"
                "  --dictation-press    la tecla de dictado se pulsa: empieza un dictado, como cuando\n"
                "                       Parlex toma la tecla por sí mismo\n"
                "  --dictation-release  la tecla de dictado se suelta: el dictado se detiene y escribe el texto\n"
                "  --palette            abrir la paleta de comandos sobre el texto seleccionado\n"
                "  --run-command ID     ejecutar un comando sobre el texto seleccionado, como su atajo; ID\n"
                "                       es el identificador del comando (builtin.polish,\n"
                "                       custom.1712345678901), como en las líneas que la página Comandos\n"
                "                       da para las asignaciones de teclas de un escritorio\n"
                "  --quit               cerrar el Parlex en marcha\n"
                "  --background         iniciar sin mostrar el panel, como al iniciar sesión\n"
                "  --help               mostrar esta ayuda\n"
                "  --version            mostrar la versión\n"
                "\n"
                "En un escritorio Wayland, las ventanas de Parlex pasan por su compatibilidad X11\n"
                "(Xwayland), para no quitar nunca el foco a la aplicación en la que escribes. El texto llega\n"
                "a las demás aplicaciones por su interfaz de accesibilidad; donde hay que pegarlo, el\n"
                "escritorio pregunta una vez si Parlex puede controlar el teclado. Donde ningún programa\n"
                "puede tomar un atajo por sí mismo (GNOME), asigna una tecla a parlex --toggle-dictation\n"
                "en los ajustes de teclado del escritorio. Donde el escritorio ejecuta órdenes al pulsar y\n"
                "al soltar una tecla (Sway), asígnalas a parlex --dictation-press y\n"
                "parlex --dictation-release para mantener la tecla mientras hablas.\n"
                "La tecla de un comando se asigna igual a parlex --run-command ID.\n"
                "\n"
                "Estado de salida: 0 hecho, 1 Parlex no está en marcha o no respondió, 2 opciones incorrectas.\n");
}

// Takes no language, since a name, a space and a version read the same in all three.
QString versionText() {
    return QStringLiteral("%1 %2").arg(QLatin1String(kProductName), QLatin1String(kVersion));
}

// Returns the text without filling it in: the two messages that name a process keep their %1 for
// the caller, who has to supply the process id. The switch has no default, so a compiler that
// checks enum switches can point out a Message added without a text.
QString message(Message which, Language language) {
    switch (which) {
    case Message::NotRunning:
        return pick(language, "Parlex is not running.", "Parlex ne tourne pas.", "Parlex no está en marcha.");
    case Message::NotAnswering:
        return pick(language,
                    "Parlex is already running (process %1) but does not answer. End that process, then try again.",
                    "Parlex est déjà lancé (processus %1) mais ne répond pas. Arrêtez ce processus, puis réessayez.",
                    "Parlex ya está en marcha (proceso %1) pero no responde. Termina ese proceso y vuelve a intentarlo.");
    case Message::ForeignOwner:
        return pick(language,
                    "Another program (process %1) holds Parlex's name on the session bus; Parlex cannot run beside it. "
                    "End that program, then try again.",
                    "Un autre programme (processus %1) occupe le nom de Parlex sur le bus de session ; Parlex ne peut "
                    "pas fonctionner à côté. Arrêtez ce programme, puis réessayez.",
                    "Otro programa (proceso %1) ocupa el nombre de Parlex en el bus de sesión; Parlex no puede "
                    "funcionar a su lado. Termina ese programa y vuelve a intentarlo.");
    case Message::NoSessionBus:
        return pick(language, "The desktop session's D-Bus session bus cannot be reached, so Parlex cannot be asked anything.",
                    "Le bus de session D-Bus du bureau est injoignable : impossible de transmettre la demande à Parlex.",
                    "No se puede acceder al bus de sesión D-Bus del escritorio, así que no se puede pedir nada a Parlex.");
    // Worded as a warning, unlike the other messages, because it goes with a start that continues
    // instead of a request that failed.
    case Message::NoSessionBusAtStart:
        return pick(language,
                    "warning: the session bus cannot be reached: Parlex cannot tell whether it is already running, "
                    "and its command line will not reach it.",
                    "avertissement : le bus de session est injoignable : Parlex ne peut pas savoir s'il est déjà lancé, "
                    "et sa ligne de commande ne l'atteindra pas.",
                    "aviso: no se puede acceder al bus de sesión: Parlex no puede saber si ya está en marcha, y su "
                    "línea de órdenes no le llegará.");
    case Message::NotReady:
        return pick(language, "Parlex did not take the request in time; it may still be starting. Try again in a moment.",
                    "Parlex n'a pas pris la demande à temps ; il est peut-être encore en train de démarrer. Réessayez "
                    "dans un instant.",
                    "Parlex no atendió la petición a tiempo; quizá aún se está iniciando. Vuelve a intentarlo en un "
                    "momento.");
    case Message::StillRunning:
        return pick(language, "Parlex was asked to quit but is still running.",
                    "Parlex a reçu la demande de quitter mais tourne encore.",
                    "Se pidió a Parlex que se cerrara, pero sigue en marcha.");
    case Message::NameRefused:
        return pick(language, "The session bus refused Parlex its name, so Parlex cannot start.",
                    "Le bus de session refuse son nom à Parlex : Parlex ne peut pas démarrer.",
                    "El bus de sesión deniega su nombre a Parlex, así que Parlex no puede iniciarse.");
    }
    return {};
}

}  // namespace parlex::host
