#pragma once
// How much of a file one lane reads at a time.

#include <cstddef>

// The kernel copies the pieces of all of a core's lanes from the page cache before the
// lanes hash them, and that copy is cheap only while the pieces together fit in the
// core's second-level cache: 16 KiB a lane is 128 KiB for eight lanes. With 64 KiB a lane
// (512 KiB) the copy took longer than the hashing.
constexpr std::size_t kLanePiece = 16384;
