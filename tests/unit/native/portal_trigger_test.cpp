// Parlex's accelerators in the accelerator syntax of the desktop portal's global shortcuts.
#include <gtest/gtest.h>

#include <variant>

#include "platform/linux/portal_trigger.h"
#include "shell/accelerator.h"

namespace parlex::os {
namespace {

TEST(PortalTrigger, NamesModifiersInCapitalsAndKeysByTheirSymbols) {
    const std::pair<const char*, const char*> cases[] = {
        {"CmdOrCtrl+Shift+Space", "CTRL+SHIFT+space"},
        {"Shift+CmdOrCtrl+Space", "CTRL+SHIFT+space"},
        {"Alt+Super+K", "ALT+LOGO+k"},
        {"Ctrl+Alt+Shift+Super+Enter", "CTRL+SHIFT+ALT+LOGO+Return"},
        {"Ctrl+PageDown", "CTRL+Page_Down"},
        {"Super+ArrowLeft", "LOGO+Left"},
        {"F5", "F5"},
        {"Shift+F24", "SHIFT+F24"},
        {"Ctrl+1", "CTRL+1"},
        {"Ctrl+Plus", "CTRL+plus"},
        {"Ctrl+/", "CTRL+slash"},
        {"Ctrl+É", "CTRL+eacute"},
        {"Ctrl+ж", "CTRL+Cyrillic_zhe"},
        {"Ctrl+中", "CTRL+U4E2D"},
    };
    for (const auto& [accelerator, trigger] : cases) {
        const auto chord = shell::parseAccelerator(QString::fromUtf8(accelerator));
        EXPECT_EQ(portalTrigger(std::get<KeyChord>(chord)), trigger) << accelerator;
    }
}

// A non-character (U+FFFE) has no key symbol: nothing can bind it.
TEST(PortalTrigger, AKeyWithoutASymbolHasNoTrigger) {
    EXPECT_EQ(portalTrigger(KeyChord{Modifier::Control, Key{NamedKey::None, 0xFFFE}}), std::nullopt);
}

}  // namespace
}  // namespace parlex::os
