/*
 * Writes a chord as accelerator text, giving nothing when its key has no symbol name.
 */
#include "gnome_accelerator.h"

#include "key_symbol_name.h"

namespace parlex::os {

std::optional<std::string> gnomeAccelerator(const KeyChord& chord) {
    const auto key = keySymbolName(chord.key);
    if (!key) return std::nullopt;
    std::string accelerator;
    // This order is fixed, so equal chords give equal text, which can be compared with a stored
    // binding.
    for (const auto& [modifier, name] : {std::pair{Modifier::Control, "<Control>"}, std::pair{Modifier::Shift, "<Shift>"},
                                         std::pair{Modifier::Alt, "<Alt>"}, std::pair{Modifier::Super, "<Super>"}}) {
        if (has(chord.modifiers, modifier)) accelerator += name;
    }
    return accelerator + *key;
}

}  // namespace parlex::os
