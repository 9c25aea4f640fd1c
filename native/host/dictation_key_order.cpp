#include "host/dictation_key_order.h"

namespace parlex::host {

using Step = DictationKeyOrder::Step;

std::vector<Step> DictationKeyOrder::arrive(Key key, std::int64_t nowMs) {
    std::vector<Step> steps;
    // A release held too long to belong to this key's press (the timer that drops it has not run yet).
    if (heldSince_ && nowMs - *heldSince_ >= kWaitMs) {
        heldSince_.reset();
        steps.push_back(Step::DropHeld);
    }
    if (key == Key::Press) {
        steps.push_back(Step::Pass);
        if (heldSince_) {
            // The tap's release came first: the press, then at once its release.
            heldSince_.reset();
            steps.push_back(Step::PassHeld);
            down_ = false;
        } else {
            down_ = true;
        }
        return steps;
    }
    if (down_) {
        down_ = false;
        steps.push_back(Step::Pass);
        return steps;
    }
    // One release waits at a time: a second one in a row is the later key's.
    if (heldSince_) steps.push_back(Step::DropHeld);
    heldSince_ = nowMs;
    steps.push_back(Step::Hold);
    return steps;
}

std::vector<Step> DictationKeyOrder::expire(std::int64_t nowMs) {
    if (!heldSince_ || nowMs - *heldSince_ < kWaitMs) return {};
    heldSince_.reset();
    return {Step::DropHeld};
}

std::optional<std::int64_t> DictationKeyOrder::heldUntil() const {
    if (!heldSince_) return std::nullopt;
    return *heldSince_ + kWaitMs;
}

}  // namespace parlex::host
