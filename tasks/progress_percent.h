#pragma once

#include <cstdint>

// The progress bar position for a stream position: 100 / size * position in extended
// precision, rounded to the nearest integer with halves to even, kept within 0..100.
// A size of 0 or less gives 100 when the position is past it and 0 otherwise.
int ProgressPercent(std::int64_t size, std::int64_t position);
