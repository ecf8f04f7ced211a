#pragma once
// A monotonic clock read for the price of a memory load: it moves on at the system's
// tick, every few milliseconds, which is fine enough to pace a display or an event loop
// that asks for the time once per file of a list of millions.

#include <cstdint>

// Milliseconds since some fixed moment; never goes back.
std::int64_t CoarseMonotonicMs();
