#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace parlex::shell {

// A key combination: X11 modifier mask (ShiftMask, ControlMask, Mod1Mask = Alt, Mod4Mask = Super)
// and the main key's keysym.
struct KeyCombination {
    std::uint16_t modifiers = 0;
    std::uint32_t keysym = 0;

    bool operator==(const KeyCombination&) const = default;
};

// Parses an accelerator such as "CmdOrCtrl+Shift+Space". Tokens compare regardless of case;
// CmdOrCtrl is the Control key. Gives the combination or a readable error text.
std::variant<KeyCombination, QString> parseAccelerator(const QString& accelerator);

}  // namespace parlex::shell
