#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dictation_key_order.h"

using parlex::host::DictationKeyOrder;

namespace {

// One thing that happens: a key arrives ("press", "release") or the held release's timer runs
// ("timer"), at a time in milliseconds.
struct Event {
    const char* what;
    std::int64_t atMs;
};

struct OrderCase {
    const char* name;
    std::vector<Event> events;
    // What reaches the page, in order ("press", "release"), and the held releases dropped ("dropped").
    std::vector<std::string> outcome;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

// Plays the events, the keys' names standing for the calls that carried them.
std::vector<std::string> play(const std::vector<Event>& events) {
    DictationKeyOrder order;
    std::vector<std::string> outcome;
    for (const Event& event : events) {
        const std::string what = event.what;
        const auto steps = what == "timer" ? order.expire(event.atMs)
                                           : order.arrive(what == "press" ? DictationKeyOrder::Key::Press
                                                                          : DictationKeyOrder::Key::Release,
                                                          event.atMs);
        for (const auto step : steps) {
            switch (step) {
            case DictationKeyOrder::Step::Pass: outcome.push_back(what); break;
            case DictationKeyOrder::Step::PassHeld: outcome.push_back("release"); break;
            case DictationKeyOrder::Step::DropHeld: outcome.push_back("dropped"); break;
            case DictationKeyOrder::Step::Hold: break;
            }
        }
    }
    return outcome;
}

}  // namespace

class DictationKeyOrdering : public testing::TestWithParam<OrderCase> {};

TEST_P(DictationKeyOrdering, PassesPressThenReleaseAndDropsAReleaseWithoutItsPress) {
    EXPECT_EQ(play(GetParam().events), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DictationKeyOrdering,
    testing::Values(
        OrderCase{"a hold in order", {{"press", 0}, {"release", 2000}}, {"press", "release"}},
        OrderCase{"a tap whose release overtook its press", {{"release", 0}, {"press", 40}}, {"press", "release"}},
        OrderCase{"the press just within the wait", {{"release", 0}, {"press", 499}}, {"press", "release"}},
        // The timer may run late: the time of arrival decides.
        OrderCase{"the press after the wait, the timer late", {{"release", 0}, {"press", 500}}, {"dropped", "press"}},
        OrderCase{"a release no press follows", {{"release", 0}, {"timer", 500}, {"press", 3000}, {"release", 5000}},
                  {"dropped", "press", "release"}},
        OrderCase{"the timer early", {{"release", 0}, {"timer", 480}, {"press", 490}}, {"press", "release"}},
        OrderCase{"two taps out of order", {{"release", 0}, {"press", 30}, {"release", 600}, {"press", 620}},
                  {"press", "release", "press", "release"}},
        OrderCase{"two releases in a row: the later one waits", {{"release", 0}, {"release", 100}, {"press", 150}},
                  {"dropped", "press", "release"}},
        // The release of a key held down is passed at once, however long after.
        OrderCase{"a press whose release was lost, then a hold",
                  {{"press", 0}, {"press", 5000}, {"release", 7000}}, {"press", "press", "release"}},
        OrderCase{"a release after the one that ended the hold",
                  {{"press", 0}, {"release", 1000}, {"release", 1100}, {"timer", 1600}},
                  {"press", "release", "dropped"}}));

TEST(DictationKeyOrder, SaysWhenTheHeldReleaseIsDue) {
    DictationKeyOrder order;
    EXPECT_EQ(order.heldUntil(), std::nullopt);
    order.arrive(DictationKeyOrder::Key::Release, 1000);
    EXPECT_EQ(order.heldUntil(), 1000 + DictationKeyOrder::kWaitMs);
    EXPECT_TRUE(order.expire(1200).empty());
    order.arrive(DictationKeyOrder::Key::Press, 1300);
    EXPECT_EQ(order.heldUntil(), std::nullopt);
}
