#pragma once

#include "platform/clock.h"

namespace parlex::os {

// The real clock: sleeps block the calling thread.
class SystemClock : public Clock {
public:
    void sleepMs(int ms) override;
    std::chrono::steady_clock::time_point now() override;
};

}  // namespace parlex::os
