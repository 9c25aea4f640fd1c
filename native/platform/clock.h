/*
 * Sleeping and monotonic time behind an interface, so simulated time can replace both.
 */
#pragma once

#include <chrono>

namespace parlex::os {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleepMs(int ms) = 0;
    virtual std::chrono::steady_clock::time_point now() = 0;
};

}  // namespace parlex::os
