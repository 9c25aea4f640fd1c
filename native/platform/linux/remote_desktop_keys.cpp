/*
 * Turns a chord or a text into the ordered key presses and releases that RemoteDesktopPortal::send
 * takes. Each strokesOf overload goes through its own keysymOf overload, one for named keys and
 * one for Unicode characters, and the result depends only on the argument.
 */
#include "remote_desktop_keys.h"

#include <X11/keysym.h>

#include "os/utf8.h"

namespace parlex::os {

namespace {

// Unicode characters outside Latin-1 have the key symbols 0x1000000 + their code point.
constexpr std::uint32_t kUnicodeKeysyms = 0x1000000;

std::uint32_t keysymOf(ChordKey key) {
    switch (key) {
    case ChordKey::V: return XK_v;
    case ChordKey::C: return XK_c;
    case ChordKey::Insert: return XK_Insert;
    case ChordKey::Right: return XK_Right;
    }
    return XK_VoidSymbol;
}

std::uint32_t keysymOf(char32_t character) {
    if (character == U'\n') return XK_Return;
    if (character == U'\t') return XK_Tab;
    // These printable Latin-1 ranges have key symbols equal to their code points: é (U+00E9) gives
    // 0xE9, while € (U+20AC) falls through to 0x10020AC.
    if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF)) return character;
    return kUnicodeKeysyms + character;
}

}  // namespace

std::vector<KeyStroke> strokesOf(const Chord& chord) {
    constexpr std::pair<Modifier, std::uint32_t> kModifiers[] = {
        {Modifier::Control, XK_Control_L}, {Modifier::Shift, XK_Shift_L},
        {Modifier::Alt, XK_Alt_L},         {Modifier::Super, XK_Super_L}};
    std::vector<std::uint32_t> held;
    for (const auto& [modifier, keysym] : kModifiers) {
        if (has(chord.modifiers, modifier)) held.push_back(keysym);
    }
    std::vector<KeyStroke> strokes;
    for (std::uint32_t keysym : held) strokes.push_back({keysym, true});
    strokes.push_back({keysymOf(chord.key), true});
    strokes.push_back({keysymOf(chord.key), false});
    // Control+Shift+V comes out as Control down, Shift down, v down, v up, Shift up, Control up.
    for (auto it = held.rbegin(); it != held.rend(); ++it) strokes.push_back({*it, false});
    return strokes;
}

std::vector<KeyStroke> strokesOf(const std::string& text) {
    std::vector<KeyStroke> strokes;
    for (char32_t character : decodeUtf8(text)) {
        // A CR LF line end must give one Return; without this the CR would add a stroke of
        // 0x100000D before it.
        if (character == U'\r') continue;
        const std::uint32_t keysym = keysymOf(character);
        strokes.push_back({keysym, true});
        strokes.push_back({keysym, false});
    }
    return strokes;
}

}  // namespace parlex::os
