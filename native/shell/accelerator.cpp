/*
 * Turns the text of a shortcut into a key chord, or into an error text that quotes the input.
 * parseAccelerator cuts the text at its last plus sign, sends each part before it through
 * modifierFor and the rest through keyFor, and stops at the first part that is unknown. Both
 * lookups lower the case first, so spelling variants give the same chord.
 */
#include "shell/accelerator.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace parlex::shell {

namespace {

using os::Key;
using os::Modifier;
using os::NamedKey;

std::optional<Modifier> modifierFor(const QString& token) {
    static const QHash<QString, Modifier> modifiers = {
        {"cmdorctrl", Modifier::Control}, {"commandorcontrol", Modifier::Control}, {"ctrl", Modifier::Control},
        {"control", Modifier::Control},   {"alt", Modifier::Alt},                  {"option", Modifier::Alt},
        {"shift", Modifier::Shift},       {"cmd", Modifier::Super},                {"command", Modifier::Super},
        {"super", Modifier::Super},       {"meta", Modifier::Super},
    };
    const auto found = modifiers.constFind(token.toLower());
    if (found == modifiers.constEnd()) return std::nullopt;
    return *found;
}

// A character a key can type: no control character, surrogate or non-character.
bool isKeyCharacter(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
    const bool surrogate = c >= 0xd800 && c <= 0xdfff;
    const bool nonCharacter = (c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe;
    return !control && !surrogate && !nonCharacter && c <= 0x10ffff;
}

// Tries names first, then function keys, then single characters. "f5" gives function key 5 and "f"
// the letter; "f25" is out of range, has three characters and so gives nothing. "plus" has a name
// because the sign itself separates tokens.
std::optional<Key> keyFor(const QString& token) {
    static const QHash<QString, Key> named = {
        {"space", {NamedKey::Space}},         {"enter", {NamedKey::Enter}},       {"return", {NamedKey::Enter}},
        {"tab", {NamedKey::Tab}},             {"escape", {NamedKey::Escape}},     {"esc", {NamedKey::Escape}},
        {"backspace", {NamedKey::Backspace}}, {"delete", {NamedKey::Delete}},     {"insert", {NamedKey::Insert}},
        {"home", {NamedKey::Home}},           {"end", {NamedKey::End}},           {"pageup", {NamedKey::PageUp}},
        {"pagedown", {NamedKey::PageDown}},   {"arrowup", {NamedKey::Up}},        {"arrowdown", {NamedKey::Down}},
        {"arrowleft", {NamedKey::Left}},      {"arrowright", {NamedKey::Right}},  {"up", {NamedKey::Up}},
        {"down", {NamedKey::Down}},           {"left", {NamedKey::Left}},         {"right", {NamedKey::Right}},
        {"plus", {NamedKey::None, U'+'}},
    };
    const QString lower = token.toLower();
    if (const auto found = named.constFind(lower); found != named.constEnd()) return *found;

    if (lower.size() >= 2 && lower.size() <= 3 && lower.startsWith(QLatin1Char('f'))) {
        bool ok = false;
        const int n = lower.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24) return Key{os::functionKey(n)};
    }
    // Any other single character names the key that types it.
    const QList<uint> characters = lower.toUcs4();
    if (characters.size() == 1 && isKeyCharacter(characters.front())) return Key{NamedKey::None, characters.front()};
    return std::nullopt;
}

}  // namespace

std::variant<os::KeyChord, QString> parseAccelerator(const QString& accelerator) {
    const auto unparsable = [&](const QString& why) {
        // Both values go in with one arg call, so a "%2" inside the accelerator is not taken for a
        // placeholder.
        return QStringLiteral("cannot parse the shortcut \"%1\": %2").arg(accelerator, why);
    };
    QString modifiersPart = accelerator;
    QString keyToken;
    // A plus sign at the end is the key only when it stands alone or follows another one: "Ctrl++"
    // loses two characters and leaves "Ctrl" as the modifiers.
    if (accelerator == QLatin1String("+") || accelerator.endsWith(QLatin1String("++"))) {
        keyToken = QStringLiteral("+");
        modifiersPart.chop(accelerator.size() == 1 ? 1 : 2);
    } else {
        // In "CmdOrCtrl+Shift+Space" the last plus is at index 15, which gives "Space" and
        // "CmdOrCtrl+Shift". Without a plus the index is -1: mid(0) takes the whole text, while
        // left(-1) would too, hence the explicit empty string.
        const qsizetype split = accelerator.lastIndexOf(QLatin1Char('+'));
        keyToken = accelerator.mid(split + 1);
        modifiersPart = split < 0 ? QString() : accelerator.left(split);
    }
    // Reached by an empty text and by one that ends in a single plus, such as "Ctrl+".
    if (keyToken.isEmpty()) return unparsable(QStringLiteral("no key"));

    os::KeyChord chord;
    // Splitting an empty text still yields one empty token, which would be refused as an unknown
    // modifier.
    if (!modifiersPart.isEmpty()) {
        for (const QString& token : modifiersPart.split(QLatin1Char('+'))) {
            const auto modifier = modifierFor(token);
            if (!modifier) return unparsable(QStringLiteral("unknown modifier \"%1\"").arg(token));
            chord.modifiers = chord.modifiers | *modifier;
        }
    }
    const auto key = keyFor(keyToken);
    if (!key) return unparsable(QStringLiteral("unknown key \"%1\"").arg(keyToken));
    chord.key = *key;
    return chord;
}

}  // namespace parlex::shell
