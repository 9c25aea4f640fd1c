#include <gtest/gtest.h>

#include "platform/x11/x11_keyboard_map.h"
#include "shell/accelerator.h"

#include <X11/keysym.h>

using namespace parlex;
using os::KeyboardMap;

namespace {

// A few keys of a layout: keycode, then the plain and shifted symbols of two groups.
struct Key {
    std::uint8_t keycode;
    std::uint32_t plain, shifted, plain2 = 0, shifted2 = 0;
};

KeyboardMap mapOf(std::initializer_list<Key> keys) {
    KeyboardMap map{8, 4, std::vector<std::uint32_t>(4 * 248, 0)};
    for (const Key& key : keys) {
        const std::size_t at = static_cast<std::size_t>(key.keycode - 8) * 4;
        map.keysyms[at] = key.plain;
        map.keysyms[at + 1] = key.shifted;
        map.keysyms[at + 2] = key.plain2;
        map.keysyms[at + 3] = key.shifted2;
    }
    return map;
}

// The keys the tests use, at their real keycodes: the digit row's first two keys, the keys in
// the US "Q" and "A" places, the US ";" place, and a keypad "1".
const KeyboardMap us = mapOf({{10, XK_1, XK_exclam},
                              {11, XK_2, XK_at},
                              {24, XK_q, XK_Q},
                              {38, XK_a, XK_A},
                              {47, XK_semicolon, XK_colon},
                              {87, XK_KP_End, XK_KP_1}});
const KeyboardMap french = mapOf({{10, XK_ampersand, XK_1},
                                  {11, XK_eacute, XK_2},
                                  {24, XK_a, XK_A},
                                  {38, XK_q, XK_Q},
                                  {47, XK_m, XK_M},
                                  {48, XK_ugrave, XK_percent},
                                  {34, XK_dead_circumflex, XK_dead_diaeresis},
                                  {87, XK_KP_End, XK_KP_1}});
const KeyboardMap usRussian = mapOf({{24, XK_q, XK_Q, XK_Cyrillic_shorti, XK_Cyrillic_SHORTI}});

std::uint32_t keysymOf(const char* accelerator) {
    return os::keysymFor(std::get<os::KeyChord>(shell::parseAccelerator(QString::fromUtf8(accelerator))).key);
}

}  // namespace

// What the grab takes: the key that types the accelerator's character on the layout in use.
TEST(X11KeyboardMap, TheKeyThatTypesTheAcceleratorsCharacter) {
    struct Case {
        const char* accelerator;
        const KeyboardMap& map;
        std::uint8_t keycode;
    };
    const Case cases[] = {
        {"Ctrl+A", us, 38},      {"Ctrl+A", french, 24},   {"Ctrl+Q", french, 38},
        {"Ctrl+1", us, 10},      {"Ctrl+1", french, 10},   {"Ctrl+Shift+1", french, 10},
        {"Ctrl+É", french, 11},  {"Ctrl+é", french, 11},   {"Ctrl+Ù", french, 48},
        {"Ctrl+Ù", us, 0},       {"Ctrl+;", us, 47},       {"Ctrl+;", french, 0},
        {"Ctrl+!", us, 10},      {"Alt+Й", usRussian, 24}, {"Alt+Q", usRussian, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::keycodeFor(c.map, keysymOf(c.accelerator)), c.keycode) << c.accelerator;
    }
}

TEST(X11KeyboardMap, AKeyTypingTheSymbolWithoutShiftWinsOverOneTypingItWithShift) {
    const KeyboardMap both = mapOf({{10, XK_1, XK_exclam}, {20, XK_exclam, XK_1}});
    EXPECT_EQ(os::keycodeFor(both, XK_exclam), 20);
    EXPECT_EQ(os::keycodeFor(both, XK_1), 10);
    EXPECT_EQ(os::keycodeFor(both, 0), 0);
}

// What the recorder writes for a key: a digit the key carries, else its plain character upper-cased.
TEST(X11KeyboardMap, LayoutKeysNameEachKeyAsTheRecorderWritesIt) {
    const auto named = [](const KeyboardMap& map) {
        std::string names;
        for (const os::LayoutKey& key : os::layoutKeys(map)) {
            names += (names.empty() ? "" : " ") + key.name + "=";
            for (const std::string& symbol : key.symbols) names += symbol;
        }
        return names;
    };
    EXPECT_EQ(named(us), "1=1! 2=2@ Q=qQ A=aA ;=;:");
    EXPECT_EQ(named(french), "1=&1 2=é2 A=aA Q=qQ M=mM Ù=ù%");
    EXPECT_EQ(named(usRussian), "Q=qQйЙ");
    EXPECT_EQ(named(mapOf({{50, XK_ssharp, XK_question}})), "ß=ß?");
}
