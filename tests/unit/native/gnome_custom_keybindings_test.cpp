// Parlex's keys in GNOME's keyboard settings: its accelerators in GNOME's syntax, the command an
// entry runs, and the list of custom entries changed for Parlex's own path only.
#include <glib.h>
#include <gtest/gtest.h>

#include <variant>

#include "platform/linux/gnome_accelerator.h"
#include "platform/linux/gnome_custom_keybindings.h"
#include "shell/accelerator.h"

namespace parlex::os {
namespace {

// Goes through the app's own parser first, so a row covers both steps. An accelerator the parser
// refuses makes std::get throw, which fails the test instead of giving an empty optional.
std::optional<std::string> converted(const char* accelerator) {
    const auto chord = shell::parseAccelerator(QString::fromUtf8(accelerator));
    return gnomeAccelerator(std::get<KeyChord>(chord));
}

// Modifiers come out in a fixed order however they were typed, so the first two rows give the same
// text. Letters become lower case, and punctuation takes its key name, such as slash.
TEST(GnomeAccelerator, NamesModifiersAndKeysAsGnomeDoes) {
    // A character without a named key falls back to U and its code point in hexadecimal: 中 is
    // U+4E2D, hence U4E2D.
    const std::pair<const char*, const char*> cases[] = {
        {"CmdOrCtrl+Shift+Space", "<Control><Shift>space"},
        {"Shift+CmdOrCtrl+Space", "<Control><Shift>space"},
        {"Alt+Super+K", "<Alt><Super>k"},
        {"Ctrl+Alt+Enter", "<Control><Alt>Return"},
        {"Ctrl+Backspace", "<Control>BackSpace"},
        {"Ctrl+PageDown", "<Control>Page_Down"},
        {"Super+ArrowLeft", "<Super>Left"},
        {"F5", "F5"},
        {"Shift+F24", "<Shift>F24"},
        {"Ctrl+1", "<Control>1"},
        {"Ctrl+/", "<Control>slash"},
        {"Ctrl+Plus", "<Control>plus"},
        {"Ctrl+,", "<Control>comma"},
        {"Ctrl+É", "<Control>eacute"},
        {"Alt+ß", "<Alt>ssharp"},
        {"Ctrl+ж", "<Control>Cyrillic_zhe"},
        {"Ctrl+中", "<Control>U4E2D"},
    };
    for (const auto& [accelerator, gnome] : cases) EXPECT_EQ(converted(accelerator), gnome) << accelerator;
}

// GNOME splits the command into arguments as a shell would, without running one: the executable's
// path comes back whole, whatever it holds.
TEST(GnomeCustomKeybindings, CommandsRunThisExecutableWithTheActionsOption) {
    // The second path holds a space, a single quote and a command substitution, each of which
    // would split or change the command if it were not quoted.
    for (const std::string executable : {"/usr/bin/parlex", "/home/ann/My Apps/par'lex $(rm -rf ~)/parlex"}) {
        const std::pair<DesktopAction, std::vector<std::string>> cases[] = {
            {DesktopAction::ToggleDictation, {"--toggle-dictation"}},
            {DesktopAction::Palette, {"--palette"}},
            {DesktopAction(DesktopAction::RunCommand, "custom.17"), {"--run-command", "custom.17"}},
        };
        for (const auto& [action, options] : cases) {
            gchar** argv = nullptr;
            // On failure argv is not filled in, so the test has to stop before reading it.
            ASSERT_TRUE(g_shell_parse_argv(customKeybindingCommand(executable, action).c_str(), nullptr, &argv, nullptr));
            // The words are copied before g_strfreev releases the array GLib allocated.
            std::vector<std::string> words(argv, argv + g_strv_length(argv));
            g_strfreev(argv);
            // Guards the lines below, which take the first word and then the rest.
            ASSERT_EQ(words.size(), options.size() + 1);
            EXPECT_EQ(words.front(), executable);
            EXPECT_EQ(std::vector<std::string>(words.begin() + 1, words.end()), options);
        }
    }
    // A path with nothing special in it stays without quotes.
    EXPECT_EQ(customKeybindingCommand("/usr/bin/parlex", DesktopAction::Palette), "/usr/bin/parlex --palette");
}

TEST(GnomeCustomKeybindings, ListChangesTouchParlexsPathAlone) {
    const std::string ours = customKeybindingPath(DesktopAction::ToggleDictation);
    const std::string palette = customKeybindingPath(DesktopAction::Palette);
    EXPECT_NE(ours, palette);
    // Each command has a path of its own.
    EXPECT_EQ(customKeybindingPath(DesktopAction(DesktopAction::RunCommand, "builtin.fix_grammar")),
              "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/parlex-run-builtin-fix_grammar/");
    // The number has to survive in the path, or two custom commands would share one entry and
    // overwrite each other.
    EXPECT_NE(customKeybindingPath(DesktopAction(DesktopAction::RunCommand, "custom.1")),
              customKeybindingPath(DesktopAction(DesktopAction::RunCommand, "custom.2")));
    const std::vector<std::string> users{"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/",
                                         "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom1/"};

    // A new path goes to the end, leaving the user's entries in their order.
    std::vector<std::string> expected = users;
    expected.push_back(ours);
    EXPECT_EQ(withCustomKeybinding(users, ours, true), expected);
    EXPECT_EQ(withCustomKeybinding(expected, ours, true), expected) << "added twice";
    // Removing takes out one path and restores the list exactly as it was before adding.
    EXPECT_EQ(withCustomKeybinding(expected, ours, false), users);
    EXPECT_EQ(withCustomKeybinding(users, palette, false), users) << "removing what is not there";
    // Adding also works when the user has no custom entries yet.
    EXPECT_EQ(withCustomKeybinding({}, ours, true), std::vector<std::string>{ours});
}

}  // namespace
}  // namespace parlex::os
