/*
 * Checks how the JSON tree that Sway reports is reduced to application views: the focused one, and
 * the visible ones in order, read from a stored tree.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/sway/sway_tree.h"

using namespace parlex::os;

namespace {

// If the fixture cannot be opened, the test is marked failed and goes on with an empty string.
std::string fixtureTree() {
    QFile file(QStringLiteral(PARLEX_SOURCE_DIR "/tests/fixtures/sway/tree.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

}  // namespace

TEST(SwayTree, TheFocusedViewIsTheForegroundApplication) {
    const auto focused = focusedView(fixtureTree());
    ASSERT_TRUE(focused);
    EXPECT_EQ(*focused, (SwayView{6, 15380, "probe term", "", "ProbeTerm", "xterm", true}));
}

TEST(SwayTree, VisibleViewsComeFocusedFirstThenInFocusOrderWithoutHiddenTabs) {
    std::vector<long long> ids;
    for (const SwayView& view : visibleViews(fixtureTree())) ids.push_back(view.conId);
    // The focused view, 6, leads; the floating window, 9, comes second.
    EXPECT_EQ(ids, (std::vector<long long>{6, 9, 8, 5}));
    const SwayView floating = visibleViews(fixtureTree()).at(1);
    EXPECT_EQ(floating, (SwayView{9, 4211, "notes — Éditeur", "org.example.Notes", "", "", false}));
}

TEST(SwayTree, NoViewWithoutAFocusedApplicationOrAReadableTree) {
    // The first tree is valid, but its focus is on an empty workspace.
    for (const std::string& tree :
         {std::string(R"({"id":1,"type":"root","nodes":[{"id":4,"type":"workspace","focused":true,"nodes":[]}]})"),
          std::string("not json"), std::string("[]"), std::string()}) {
        EXPECT_FALSE(focusedView(tree)) << tree;
        EXPECT_TRUE(visibleViews(tree).empty()) << tree;
    }
}
