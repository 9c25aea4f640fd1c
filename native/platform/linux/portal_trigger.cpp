/*
 * Writes a chord as portal trigger text, giving nothing when its key has no symbol name.
 */
#include "portal_trigger.h"

#include "key_symbol_name.h"

namespace parlex::os {

std::optional<std::string> portalTrigger(const KeyChord& chord) {
    const auto key = keySymbolName(chord.key);
    if (!key) return std::nullopt;
    std::string trigger;
    // The fixed order matters beyond looks: the portal shortcuts use this text as their id.
    for (const auto& [modifier, name] : {std::pair{Modifier::Control, "CTRL+"}, std::pair{Modifier::Shift, "SHIFT+"},
                                         std::pair{Modifier::Alt, "ALT+"}, std::pair{Modifier::Super, "LOGO+"}}) {
        if (has(chord.modifiers, modifier)) trigger += name;
    }
    return trigger + *key;
}

}  // namespace parlex::os
