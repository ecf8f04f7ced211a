#pragma once
// The whole run in words, for the status line of a tab while a list is verified: how many
// of all the entries are done and, once it can be told, about how long the rest takes.
// Short runs say nothing more than their own status: the words come only after a second.

#include <cstdint>
#include <string>

constexpr std::int64_t kWholeRunAfterMs = 1000;

// How far a run has come, in entries and, once the sizes of its files are known, in bytes.
struct TRunAmounts {
    std::int64_t entriesDone = 0;
    std::int64_t entries = 0; // 0 while unknown
    std::int64_t bytesDone = 0;
    std::int64_t bytes = -1; // -1 while unknown
};

// Each entry counts as this many bytes more in the time left: opening, closing and
// listing a file take about as long as hashing a few KiB, so a run of many small files is
// not all but done when its bytes are.
constexpr std::int64_t kEntryCostBytes = 4096;

// The whole run's words apart, for where they must be fitted: the entries done of all
// ("1234 of 20000") and the time left ("about 2 min left", empty while it cannot be told).
struct TWholeRunWords {
    std::string done;
    std::string timeLeft;
};

// The entries done of all after elapsedMs; empty when their number is unknown (0) or the
// run is younger than kWholeRunAfterMs. The time left goes by the pace so far, by bytes
// (with kEntryCostBytes for each entry) once the sizes are known, by entries before.
TWholeRunWords WholeRunWords(const TRunAmounts& run, std::int64_t elapsedMs);
// The words as they follow the status line's text: ", 1234 of 20000, about 2 min left".
std::string WholeRunText(const TWholeRunWords& words);
