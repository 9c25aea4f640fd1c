/*
 * Finds the user's autostart folder, writes or removes Parlex's entry there and tells whether the
 * desktop would start it. The entry file is the only record of the setting: XdgAutostart::read()
 * parses it at each call, and a successful set() ends with read(). execArgument and
 * entryStartsAtLogin also serve the backend's login entry in user_unit_backend.cpp.
 */
#include "xdg_autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace parlex::os {

namespace {

const QString kEntryName = QStringLiteral("parlex.desktop");

}  // namespace

QString autostartFolder(const QString& xdgConfigHome, const QString& home) {
    const QString config = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : home + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

QString autostartFolder() {
    return autostartFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

// Quoting comes first and the string escapes after it, because a reader of the entry undoes them
// in the opposite order. For example, a b$c becomes "a b\$c" and then "a b\\$c".
QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#`()");
    // An empty argument needs its quotes too, or it would vanish from the command line.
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
    // Backslashes must be doubled before the next three replacements, which add backslashes of
    // their own that have to stay single.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return quoted;
}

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

// Only keys of the [Desktop Entry] group count, so the same key in another group changes nothing.
// An entry with neither key, even an empty one, counts as started.
bool entryStartsAtLogin(const QByteArray& content) {
    bool inMainGroup = false;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Comment lines need no case of their own: "#Hidden=true" gives the key "#Hidden", which
        // matches neither test.
        if (!inMainGroup || equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "Hidden" && value == "true") return false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") return false;
    }
    return true;
}

XdgAutostart::XdgAutostart(QString folder, QString executable)
    : folder_(std::move(folder)), executable_(std::move(executable)) {}

QString XdgAutostart::file() const {
    return folder_ + QLatin1Char('/') + kEntryName;
}

StartAtLoginState XdgAutostart::read() {
    QFile entry(file());
    // No entry is a definite off; an entry that cannot be opened gives an unknown state. The path
    // is returned either way.
    if (!entry.exists()) return {false, file().toStdString()};
    if (!entry.open(QIODevice::ReadOnly)) return {std::nullopt, file().toStdString()};
    return {entryStartsAtLogin(entry.readAll()), file().toStdString()};
}

std::variant<StartAtLoginState, std::string> XdgAutostart::set(bool enabled) {
    if (enabled) {
        if (!QDir().mkpath(folder_)) return QStringLiteral("the folder %1 cannot be created").arg(folder_).toStdString();
        QSaveFile entry(file());
        // The entry is replaced only at commit(), so a failure before that leaves the earlier one
        // untouched.
        if (!entry.open(QIODevice::WriteOnly) || entry.write(autostartEntry(executable_)) < 0 || !entry.commit()) {
            return QStringLiteral("%1 cannot be written").arg(file()).toStdString();
        }
    } else if (QFileInfo::exists(file()) && !QFile::remove(file())) {
        return QStringLiteral("%1 cannot be removed").arg(file()).toStdString();
    }
    // Reading back reports what is on disk, not what was asked for.
    return read();
}

}  // namespace parlex::os
