// The windows KWin's window management tells of, as its events leave them.
#include <gtest/gtest.h>

#include "platform/kde/plasma_window_list.h"

namespace parlex::os {
namespace {

constexpr std::uint32_t kActive = PlasmaWindowList::kActive;
constexpr std::uint32_t kMinimized = PlasmaWindowList::kMinimized;

// Sends a new window's events with initialStateDone last, because a window does not count as
// active before that call.
void announce(PlasmaWindowList& list, const std::string& uuid, const std::string& title, int pid, std::uint32_t state) {
    list.added(uuid);
    list.titleChanged(uuid, title);
    list.appIdChanged(uuid, "org.example." + title);
    list.pidChanged(uuid, pid);
    list.stateChanged(uuid, state);
    list.initialStateDone(uuid);
}

std::vector<std::string> titles(const std::vector<PlasmaWindowList::Window>& windows) {
    std::vector<std::string> out;
    for (const auto& window : windows) out.push_back(window.title);
    return out;
}

TEST(PlasmaWindowList, TheActiveWindowOnceItsInitialStateIsKnownAndUntilItIsUnmapped) {
    PlasmaWindowList list;
    list.added("{a}");
    list.stateChanged("{a}", kActive);
    // The active bit came before the end of the initial state: it must be remembered, yet not
    // reported until initialStateDone.
    EXPECT_EQ(list.active(), std::nullopt) << "its properties are still arriving";
    list.titleChanged("{a}", "editor");
    list.pidChanged("{a}", 42);
    list.initialStateDone("{a}");
    ASSERT_TRUE(list.active());
    EXPECT_EQ(list.active()->title, "editor");
    EXPECT_EQ(list.active()->pid, 42);

    announce(list, "{b}", "terminal", 43, 0);
    // The old window loses its active bit before the new one gets it, so after {b} is unmapped no
    // window is left to fall back on.
    list.stateChanged("{a}", 0);
    list.stateChanged("{b}", kActive);
    EXPECT_EQ(list.active()->title, "terminal");
    list.unmapped("{b}");
    EXPECT_EQ(list.active(), std::nullopt);
    // An event that comes after the unmapping must not bring the window back.
    list.titleChanged("{b}", "gone");
    EXPECT_EQ(list.uuidOf(2), std::nullopt);
}

TEST(PlasmaWindowList, EachWindowKeepsItsNumberAndANumberIsNeverGivenAgain) {
    PlasmaWindowList list;
    announce(list, "{a}", "first", 1, kActive);
    const WindowId first = list.active()->id;
    // No second initialStateDone follows, so the repeated announcement must leave the number, the
    // state and the finished initial state as they were.
    list.added("{a}");  // announced again: the same window
    EXPECT_EQ(list.active()->id, first);
    EXPECT_EQ(list.uuidOf(first), "{a}");
    list.unmapped("{a}");
    announce(list, "{b}", "second", 2, kActive);
    // A number still held for the closed window must not lead to another one.
    EXPECT_NE(list.active()->id, first);
    EXPECT_EQ(list.uuidOf(first), std::nullopt);
    EXPECT_EQ(list.uuidOf(list.active()->id), "{b}");
}

TEST(PlasmaWindowList, VisibleWindowsTopmostFirstWithoutTheMinimizedOnes) {
    PlasmaWindowList list;
    announce(list, "{a}", "bottom", 1, 0);
    announce(list, "{b}", "middle", 2, kMinimized);
    announce(list, "{c}", "top", 3, kActive);
    announce(list, "{d}", "unstacked", 4, 0);
    // The order runs from the bottom up, so it is read backwards: {c}, then {b}, dropped as
    // minimized, then {a}. {d} is not in the order and comes after the stacked ones.
    list.stackingChanged("{a};{b};{c}");
    EXPECT_EQ(titles(list.visibleTopFirst()), (std::vector<std::string>{"top", "bottom", "unstacked"}));
    // The semicolon at the end adds no window. {a} is now last in the order and so on top, which
    // puts the title "bottom" first.
    list.stackingChanged("{c};{a};");
    list.unmapped("{d}");
    EXPECT_EQ(titles(list.visibleTopFirst()), (std::vector<std::string>{"bottom", "top"}));
}

}  // namespace
}  // namespace parlex::os
