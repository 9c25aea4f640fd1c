#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace parlex::host {

// Puts the dictation key's press and release back in order where a desktop's key bindings report
// them (`parlex --dictation-press`, `--dictation-release`): each starts a process of its own, so
// after a short tap the release can arrive first. A release that arrives while no press is
// outstanding is held for up to kWaitMs, and passed on right after a press that arrives in that
// time; when none does, it belongs to no press that Parlex saw and is dropped, so that a tap never
// leaves a dictation running. Times are in milliseconds of a steady clock.
class DictationKeyOrder {
public:
    static constexpr std::int64_t kWaitMs = 500;

    enum class Key { Press, Release };
    // What to do with the keys, in order: pass on the one that just arrived, hold it, pass on the
    // release held before, or drop that one.
    enum class Step { Pass, Hold, PassHeld, DropHeld };

    std::vector<Step> arrive(Key key, std::int64_t nowMs);
    // The wait of the held release is over at `nowMs`: {DropHeld} when one is held that long, else none.
    std::vector<Step> expire(std::int64_t nowMs);
    // When the release held now is to be dropped; nullopt when none is held.
    std::optional<std::int64_t> heldUntil() const;

private:
    // A press was passed on, and no release since.
    bool down_ = false;
    std::optional<std::int64_t> heldSince_;
};

}  // namespace parlex::host
