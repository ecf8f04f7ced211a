#pragma once
// A progress callback for tests that do not watch the progress.

#include <cstdint>

inline void NoProgress(std::int32_t, std::int64_t, std::int64_t) {}
