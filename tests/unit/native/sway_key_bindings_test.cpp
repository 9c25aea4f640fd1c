// Parlex's keys in Sway's configuration file: its accelerators in Sway's key syntax, the lines to
// add, where the file is, and whether the file holds the lines already.
#include <gtest/gtest.h>

#include <variant>

#include "platform/sway/sway_key_bindings.h"
#include "shell/accelerator.h"

namespace parlex::os {
namespace {

// std::get throws when the accelerator does not parse, so a mistyped table entry fails the test
// instead of comparing as nullopt.
std::optional<std::string> converted(const char* accelerator) {
    return swayKeys(std::get<KeyChord>(shell::parseAccelerator(QString::fromUtf8(accelerator))));
}

// Modifiers come out as Control, Shift, Mod1, Mod4, whatever order the accelerator has them in:
// both spellings of the first chord give the same text.
TEST(SwayKeys, NamesModifiersAndKeysAsBindsymDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"CmdOrCtrl+Shift+Space", "Control+Shift+space"},
        {"Shift+CmdOrCtrl+Space", "Control+Shift+space"},
        {"Alt+Super+K", "Mod1+Mod4+k"},
        {"Ctrl+Alt+Shift+Super+PageUp", "Control+Shift+Mod1+Mod4+Page_Up"},
        {"Ctrl+Enter", "Control+Return"},
        {"Super+ArrowLeft", "Mod4+Left"},
        {"Ctrl+/", "Control+slash"},
        {"Alt+é", "Mod1+eacute"},
        {"F9", "F9"},
        {"Shift+F24", "Shift+F24"},
    };
    for (const auto& [accelerator, expected] : cases) EXPECT_EQ(converted(accelerator), expected) << accelerator;
}

TEST(SwayKeys, TheDictationKeyIsBoundOnItsPressAndItsReleaseTheOthersOnTheirPress) {
    // Dictation lasts while the key is held, so it needs a line for each end. --no-repeat keeps a
    // held key from running the press command again and again.
    EXPECT_EQ(swayBindingLines("/usr/bin/parlex", DesktopAction::ToggleDictation, "Control+Shift+space"),
              (std::vector<std::string>{"bindsym --no-repeat Control+Shift+space exec /usr/bin/parlex --dictation-press",
                                        "bindsym --release Control+Shift+space exec /usr/bin/parlex --dictation-release"}));
    // The program goes into the line as given, so a path with a space has to be quoted by the
    // caller.
    EXPECT_EQ(swayBindingLines("'/opt/my parlex/parlex'", DesktopAction::Palette, "Mod4+p"),
              (std::vector<std::string>{"bindsym --no-repeat Mod4+p exec '/opt/my parlex/parlex' --palette"}));
    EXPECT_EQ(swayBindingLines("/usr/bin/parlex", DesktopAction(DesktopAction::RunCommand, "custom.1712345678901"), "Mod1+g"),
              (std::vector<std::string>{"bindsym --no-repeat Mod1+g exec /usr/bin/parlex --run-command custom.1712345678901"}));
    // Here the path is given bare, and the quotes in the expected line show that the class adds
    // them itself.
    SwayKeyBindings bindings("/opt/my parlex/parlex", "/nonexistent/sway/config");
    const auto lines = bindings.lines(DesktopAction::Palette, std::get<KeyChord>(shell::parseAccelerator("Super+P")));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->lines, (std::vector<std::string>{"bindsym --no-repeat Mod4+p exec '/opt/my parlex/parlex' --palette"}));
    // A configuration file that does not exist counts as one without the lines, not as an error.
    EXPECT_EQ(bindings.state(DesktopAction::Palette, std::get<KeyChord>(shell::parseAccelerator("Super+P"))),
              DesktopShortcutState::Absent);
}

TEST(SwayKeys, TheConfigurationFileFollowsXdgConfigHomeAndIsShownFromHome) {
    // An empty first argument falls back to .config in the home folder. So does a relative path
    // such as "conf", while a slash at the end of an absolute one is not doubled.
    EXPECT_EQ(swayConfigFile("", "/home/ana"), "/home/ana/.config/sway/config");
    EXPECT_EQ(swayConfigFile("/srv/conf/", "/home/ana"), "/srv/conf/sway/config");
    EXPECT_EQ(swayConfigFile("conf", "/home/ana"), "/home/ana/.config/sway/config");
    EXPECT_EQ(pathForDisplay("/home/ana/.config/sway/config", "/home/ana"), "~/.config/sway/config");
    // The home folder is shortened only where its name ends at a slash; a longer name that starts
    // with the same letters stays whole.
    EXPECT_EQ(pathForDisplay("/home/anabel/.config/sway/config", "/home/ana"), "/home/anabel/.config/sway/config");
    // With "/" as home every absolute path would match, so nothing is shortened.
    EXPECT_EQ(pathForDisplay("/srv/conf/sway/config", "/"), "/srv/conf/sway/config");
}

TEST(SwayKeys, TheFileHoldsTheLinesOnTheseKeysOnOthersOrNot) {
    const std::vector<std::string> lines = swayBindingLines("/usr/bin/parlex", DesktopAction::ToggleDictation, "Mod4+d");
    // Lines are compared apart from their spacing: the doubled spaces and the leading tab still
    // match, and the unrelated set line is passed over.
    const std::string added = "set $mod Mod4\n"
                              "bindsym  --no-repeat Mod4+d   exec /usr/bin/parlex --dictation-press\n"
                              "\tbindsym --release Mod4+d exec /usr/bin/parlex --dictation-release\n";
    const std::string halfway = "bindsym --no-repeat Mod4+d exec /usr/bin/parlex --dictation-press\n";
    const std::string otherKeys = "bindsym --no-repeat F9 exec /usr/bin/parlex --dictation-press\n"
                                  "bindsym --release F9 exec /usr/bin/parlex --dictation-release\n";
    const std::string commented = "# bindsym --no-repeat Mod4+d exec /usr/bin/parlex --dictation-press\n";
    EXPECT_EQ(bindingLinesState(added, lines), DesktopShortcutState::Added);
    // One of the two lines is not enough for Added. The keys are the right ones, but the command
    // is there without its pair, which gives OtherKeys, as F9 does.
    EXPECT_EQ(bindingLinesState(halfway, lines), DesktopShortcutState::OtherKeys);
    EXPECT_EQ(bindingLinesState(otherKeys, lines), DesktopShortcutState::OtherKeys);
    // A line behind # binds nothing, so it does not count even as OtherKeys.
    EXPECT_EQ(bindingLinesState(commented, lines), DesktopShortcutState::Absent);
    EXPECT_EQ(bindingLinesState("", lines), DesktopShortcutState::Absent);
    // Each command's line is its own: another command's on the same keys is not this one's.
    const auto polish = swayBindingLines("/usr/bin/parlex", DesktopAction(DesktopAction::RunCommand, "builtin.polish"), "F9");
    const auto email = swayBindingLines("/usr/bin/parlex", DesktopAction(DesktopAction::RunCommand, "builtin.email"), "F8");
    EXPECT_EQ(bindingLinesState(polish.front() + "\n", polish), DesktopShortcutState::Added);
    // Both lines run the same program with --run-command and differ in the command's name, so the
    // name has to take part in the match; otherwise this would be OtherKeys.
    EXPECT_EQ(bindingLinesState(polish.front() + "\n", email), DesktopShortcutState::Absent);
}

}  // namespace
}  // namespace parlex::os
