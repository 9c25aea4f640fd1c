/*
 * Switches the start at login on and off by writing or removing a desktop entry, and reports the
 * state by parsing that entry again. No state is cached: set ends in read, so its answer is what
 * the disk holds, including changes made by other programs. autostartEntry builds the content with
 * execArgument, entryStartsAtLogin interprets it, and registerCommands offers both operations to
 * the pages as JSON.
 */
#include "shell/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace parlex::shell {

namespace {

const QString kEntryName = QStringLiteral("parlex.desktop");

QByteArray stateJson(bool enabled, const QString& file) {
    return QJsonDocument(QJsonObject{{"enabled", enabled}, {"file", file}}).toJson(QJsonDocument::Compact);
}

}  // namespace

QString autostartFolder(const QString& xdgConfigHome, const QString& home) {
    // An unset variable arrives as an empty text, which is not absolute, and so falls back like a
    // relative path.
    const QString config = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : home + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

QString autostartFolder() {
    return autostartFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

// Works in two layers: first the quoting of the Exec key, then the escapes of any string value.
// For a$b the first gives "a\$b" and the second "a\\$b", both with their quotes; the desktop
// undoes them in reverse. An empty argument needs quotes or it would disappear.
QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#`()");
    const bool needsQuotes =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString quoted;
    if (needsQuotes) {
        quoted += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
                quoted += QLatin1Char('\\');
            }
            quoted += c;
        }
        quoted += QLatin1Char('"');
    } else {
        quoted = argument;
    }
    // A lone % starts a field code; then the escapes of every string value of a desktop entry.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Backslashes are doubled before the next three steps, which add single backslashes that must
    // stay single.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return quoted;
}

// The option stays outside execArgument, so it remains a separate argument: /opt/my app/parlex
// gives Exec="/opt/my app/parlex" --background.
QByteArray autostartEntry(const QString& executable) {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Parlex\n"
               "Comment=Dictation and writing assistant\n"
               "Comment[fr]=Assistant de dictée et d'écriture\n"
               "Comment[es]=Asistente de dictado y escritura\n"
               "Exec=%1 --background\n"
               "Icon=parlex\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(executable))
        .toUtf8();
}

// Only keys under "[Desktop Entry]" count; the same keys in another group are passed over. Spaces
// around the equals sign are dropped, but the values must be exactly "true" and "false". Content
// without either key, even empty content, counts as starting.
bool entryStartsAtLogin(const QByteArray& content) {
    bool inMainGroup = false;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "Hidden" && value == "true") return false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") return false;
    }
    return true;
}

Autostart::Autostart(QString folder, QString executable)
    : folder_(std::move(folder)), executable_(std::move(executable)) {}

QString Autostart::file() const {
    return folder_ + QLatin1Char('/') + kEntryName;
}

std::variant<AutostartState, AutostartFailure> Autostart::read() const {
    QFile entry(file());
    // A missing entry is the normal switched-off state, so it is told apart from one that exists
    // but cannot be opened.
    if (!entry.exists()) return AutostartState{false, file()};
    if (!entry.open(QIODevice::ReadOnly)) return AutostartFailure{QStringLiteral("%1 cannot be read").arg(file())};
    return AutostartState{entryStartsAtLogin(entry.readAll()), file()};
}

std::variant<AutostartState, AutostartFailure> Autostart::set(bool enabled) const {
    if (enabled) {
        if (!QDir().mkpath(folder_)) return AutostartFailure{QStringLiteral("the folder %1 cannot be created").arg(folder_)};
        // QSaveFile writes to a temporary file that replaces the entry on commit, so a failed
        // write leaves the former entry as it was.
        QSaveFile entry(file());
        if (!entry.open(QIODevice::WriteOnly) || entry.write(autostartEntry(executable_)) < 0 || !entry.commit()) {
            return AutostartFailure{QStringLiteral("%1 cannot be written").arg(file())};
        }
    } else if (QFileInfo::exists(file()) && !QFile::remove(file())) {
        return AutostartFailure{QStringLiteral("%1 cannot be removed").arg(file())};
    }
    return read();
}

void Autostart::registerCommands(bridge::CommandBridge& bridge) const {
    // The handlers keep a pointer to this object, which must outlive their use by the bridge.
    bridge.handle("get_start_at_login", [this](const bridge::CheckedArgs&) {
        const auto state = read();
        if (const auto* ok = std::get_if<AutostartState>(&state)) {
            return bridge::Outcome::result(stateJson(ok->enabled, ok->file));
        }
        // The entry is there but cannot be read: its state is unknown.
        QJsonObject unknown{{"enabled", QJsonValue::Null}, {"file", file()}};
        return bridge::Outcome::result(QJsonDocument(unknown).toJson(QJsonDocument::Compact));
    });
    bridge.handle("set_start_at_login", [this](const bridge::CheckedArgs& args) {
        const auto state = set(args.value("enabled").toBool());
        if (const auto* failure = std::get_if<AutostartFailure>(&state)) return bridge::Outcome::failure(failure->text);
        const auto& ok = std::get<AutostartState>(state);
        return bridge::Outcome::result(stateJson(ok.enabled, ok.file));
    });
}

}  // namespace parlex::shell
