#include "shell/accelerator.h"

#include "shell/keyboard_map.h"

#include <QHash>
#include <QStringList>
#include <X11/X.h>
#include <X11/keysym.h>

namespace parlex::shell {

namespace {

std::optional<std::uint16_t> modifierFor(const QString& token) {
    static const QHash<QString, std::uint16_t> modifiers = {
        {"cmdorctrl", ControlMask}, {"commandorcontrol", ControlMask}, {"ctrl", ControlMask},
        {"control", ControlMask},   {"alt", Mod1Mask},                 {"option", Mod1Mask},
        {"shift", ShiftMask},       {"cmd", Mod4Mask},                 {"command", Mod4Mask},
        {"super", Mod4Mask},        {"meta", Mod4Mask},
    };
    const auto found = modifiers.constFind(token.toLower());
    if (found == modifiers.constEnd()) return std::nullopt;
    return *found;
}

std::optional<std::uint32_t> keysymFor(const QString& token) {
    static const QHash<QString, std::uint32_t> named = {
        {"space", XK_space},       {"enter", XK_Return},       {"return", XK_Return},
        {"tab", XK_Tab},           {"escape", XK_Escape},      {"esc", XK_Escape},
        {"backspace", XK_BackSpace}, {"delete", XK_Delete},    {"insert", XK_Insert},
        {"home", XK_Home},         {"end", XK_End},            {"pageup", XK_Page_Up},
        {"pagedown", XK_Page_Down}, {"arrowup", XK_Up},        {"arrowdown", XK_Down},
        {"arrowleft", XK_Left},    {"arrowright", XK_Right},   {"up", XK_Up},
        {"down", XK_Down},         {"left", XK_Left},          {"right", XK_Right},
        {"plus", XK_plus},         {"+", XK_plus},             {"`", XK_grave},            {"-", XK_minus},
        {"=", XK_equal},           {"[", XK_bracketleft},      {"]", XK_bracketright},
        {";", XK_semicolon},       {"'", XK_apostrophe},       {",", XK_comma},
        {".", XK_period},          {"/", XK_slash},            {"\\", XK_backslash},
    };
    const QString lower = token.toLower();
    if (const auto found = named.constFind(lower); found != named.constEnd()) return *found;

    if (lower.size() >= 2 && lower.size() <= 3 && lower.startsWith(QLatin1Char('f'))) {
        bool ok = false;
        const int n = lower.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24) return XK_F1 + static_cast<std::uint32_t>(n - 1);
    }
    // Any other single character names the key that types it: the keysym of its lower case.
    const QList<uint> characters = token.toLower().toUcs4();
    if (characters.size() == 1) {
        if (const std::uint32_t keysym = keysymForCharacter(characters.front())) return keysym;
    }
    return std::nullopt;
}

}  // namespace

std::variant<KeyCombination, QString> parseAccelerator(const QString& accelerator) {
    const auto unparsable = [&](const QString& why) {
        return QStringLiteral("cannot parse the shortcut \"%1\": %2").arg(accelerator, why);
    };
    QString modifiersPart = accelerator;
    QString keyToken;
    if (accelerator == QLatin1String("+") || accelerator.endsWith(QLatin1String("++"))) {
        keyToken = QStringLiteral("+");
        modifiersPart.chop(accelerator.size() == 1 ? 1 : 2);
    } else {
        const qsizetype split = accelerator.lastIndexOf(QLatin1Char('+'));
        keyToken = accelerator.mid(split + 1);
        modifiersPart = split < 0 ? QString() : accelerator.left(split);
    }
    if (keyToken.isEmpty()) return unparsable(QStringLiteral("no key"));

    KeyCombination combination;
    if (!modifiersPart.isEmpty()) {
        for (const QString& token : modifiersPart.split(QLatin1Char('+'))) {
            const auto modifier = modifierFor(token);
            if (!modifier) return unparsable(QStringLiteral("unknown modifier \"%1\"").arg(token));
            combination.modifiers |= *modifier;
        }
    }
    const auto keysym = keysymFor(keyToken);
    if (!keysym) return unparsable(QStringLiteral("unknown key \"%1\"").arg(keyToken));
    combination.keysym = *keysym;
    return combination;
}

}  // namespace parlex::shell
