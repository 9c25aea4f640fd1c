/*
 * Builds the XKB keymap text for the virtual keyboard and maps chord keys, modifiers and
 * characters to the key numbers and masks that go with it. Nine fixed symbols take keys 1 to 9,
 * and each further distinct character takes the next free key as its symbol joins the same list.
 * The text is then written from that list, so a symbol's index decides its key in both passes.
 */
#include "virtual_keymap.h"

#include <xkbcommon/xkbcommon.h>

namespace parlex::os {

namespace {

// Keys in the keymap's order after the fixed ones: Control, Shift, Alt, Super, v, c, Insert, Right,
// Return.
constexpr const char* kFixedSymbols[] = {"Control_L", "Shift_L", "Alt_L", "Super_L", "v", "c", "Insert", "Right", "Return"};
// One past the fixed symbols, whose order must match the numbers kControl to kReturn in
// VirtualKeymap.
constexpr std::uint32_t kFirstCharacterKey = 10;
// XKB key codes are evdev codes plus 8, and go up to 255 in the text format's usual range.
constexpr std::uint32_t kXkbOffset = 8;
// This is 247, which leaves keys 10 to 247, enough for 238 characters.
constexpr std::uint32_t kLastKey = 255 - kXkbOffset;

std::string keyName(std::uint32_t key) { return "<K" + std::to_string(key) + ">"; }

}  // namespace

std::uint32_t VirtualKeymap::keyOf(ChordKey key) {
    switch (key) {
    case ChordKey::V: return kV;
    case ChordKey::C: return kC;
    case ChordKey::Insert: return kInsert;
    case ChordKey::Right: return kRight;
    }
    return kV;
}

std::uint32_t VirtualKeymap::maskOf(Modifier modifiers) {
    std::uint32_t mask = 0;
    if (has(modifiers, Modifier::Control)) mask |= kControlMask;
    if (has(modifiers, Modifier::Shift)) mask |= kShiftMask;
    if (has(modifiers, Modifier::Alt)) mask |= kAltMask;
    if (has(modifiers, Modifier::Super)) mask |= kSuperMask;
    return mask;
}

VirtualKeymap virtualKeymap(const std::u32string& characters) {
    VirtualKeymap keymap;
    std::vector<std::string> symbols(std::begin(kFixedSymbols), std::end(kFixedSymbols));
    // Entered first, so a newline uses Return and takes no character key.
    keymap.characterKeys[U'\n'] = VirtualKeymap::kReturn;
    for (const char32_t character : characters) {
        if (keymap.characterKeys.contains(character)) continue;
        const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
        if (keysym == XKB_KEY_NoSymbol) continue;
        // The first new character finds nine symbols and gets 10 + 9 - 9 = 10; the loop below
        // gives index 9 the same key, written as code 18.
        const std::uint32_t key = kFirstCharacterKey + static_cast<std::uint32_t>(symbols.size() - std::size(kFixedSymbols));
        // Once the keys run out, the remaining characters get no entry.
        if (key > kLastKey) break;
        char name[64];
        xkb_keysym_get_name(keysym, name, sizeof name);
        symbols.emplace_back(name);
        keymap.characterKeys[character] = key;
    }

    std::string codes, keys;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const std::uint32_t key = static_cast<std::uint32_t>(i) + 1;
        codes += "  " + keyName(key) + " = " + std::to_string(key + kXkbOffset) + ";\n";
        // Each key has a single level, so a capital letter needs no Shift.
        keys += "  key " + keyName(key) + " { [ " + symbols[i] + " ] };\n";
    }
    keymap.text = "xkb_keymap {\n"
                  "xkb_keycodes \"parlex\" {\n  minimum = 8;\n  maximum = 255;\n" + codes + "};\n"
                  "xkb_types \"parlex\" { include \"complete\" };\n"
                  "xkb_compatibility \"parlex\" { include \"complete\" };\n"
                  "xkb_symbols \"parlex\" {\n" + keys +
                  "  modifier_map Control { " + keyName(VirtualKeymap::kControl) + " };\n"
                  "  modifier_map Shift { " + keyName(VirtualKeymap::kShift) + " };\n"
                  "  modifier_map Mod1 { " + keyName(VirtualKeymap::kAlt) + " };\n"
                  "  modifier_map Mod4 { " + keyName(VirtualKeymap::kSuper) + " };\n"
                  "};\n"
                  "};\n";
    return keymap;
}

}  // namespace parlex::os
