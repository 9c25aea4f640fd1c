#include "kde_key_codes.h"

#include <QChar>
#include <Qt>
#include <array>

namespace parlex::os {

namespace {

constexpr std::array<std::pair<NamedKey, Qt::Key>, 15> kNamedKeys{{
    {NamedKey::Space, Qt::Key_Space},
    {NamedKey::Enter, Qt::Key_Return},
    {NamedKey::Tab, Qt::Key_Tab},
    {NamedKey::Escape, Qt::Key_Escape},
    {NamedKey::Backspace, Qt::Key_Backspace},
    {NamedKey::Delete, Qt::Key_Delete},
    {NamedKey::Insert, Qt::Key_Insert},
    {NamedKey::Home, Qt::Key_Home},
    {NamedKey::End, Qt::Key_End},
    {NamedKey::PageUp, Qt::Key_PageUp},
    {NamedKey::PageDown, Qt::Key_PageDown},
    {NamedKey::Up, Qt::Key_Up},
    {NamedKey::Down, Qt::Key_Down},
    {NamedKey::Left, Qt::Key_Left},
    {NamedKey::Right, Qt::Key_Right},
}};

std::optional<int> mainKeyCode(const Key& key) {
    if (key.named >= NamedKey::F1 && key.named <= NamedKey::F24) {
        return Qt::Key_F1 + (static_cast<int>(key.named) - static_cast<int>(NamedKey::F1));
    }
    for (const auto& [named, code] : kNamedKeys) {
        if (key.named == named) return code;
    }
    if (key.named != NamedKey::None || key.character == 0) return std::nullopt;
    return static_cast<int>(QChar::toUpper(static_cast<char32_t>(key.character)));
}

}  // namespace

std::optional<int> kdeKeyCode(const KeyChord& chord) {
    const auto key = mainKeyCode(chord.key);
    if (!key) return std::nullopt;
    int code = *key;
    if (has(chord.modifiers, Modifier::Control)) code |= Qt::ControlModifier;
    if (has(chord.modifiers, Modifier::Shift)) code |= Qt::ShiftModifier;
    if (has(chord.modifiers, Modifier::Alt)) code |= Qt::AltModifier;
    if (has(chord.modifiers, Modifier::Super)) code |= Qt::MetaModifier;
    return code;
}

}  // namespace parlex::os
