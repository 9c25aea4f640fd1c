/*
 * Sleeps and tells time by the steady clock, which wall-clock adjustments do not move.
 */
#include "system_clock.h"

#include <thread>

namespace parlex::os {

void SystemClock::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::chrono::steady_clock::time_point SystemClock::now() { return std::chrono::steady_clock::now(); }

}  // namespace parlex::os
