/*
 * Milliseconds from the kernel's tick-grained clock where the platform has one, and from the
 * standard steady clock when that is absent or refuses.
 */
#include "platform/coarse_clock.h"

#include <chrono>
#include <ctime>

std::int64_t CoarseMonotonicMs() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
