#pragma once

#include <cstdint>
#include <optional>

// The progress bar position for a stream position: 100 / size * position in extended
// precision, rounded to the nearest integer with halves to even, kept within 0..100.
// A size of 0 or less tells nothing (a file whose size is unknown): no position.
std::optional<int> ProgressPercent(std::int64_t size, std::int64_t position);
