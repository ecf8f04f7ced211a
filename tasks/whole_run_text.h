#pragma once
// The whole run in words, for the status line of a tab while a list is verified: how many
// of all the entries are done and, once it can be told, about how long the rest takes.
// Short runs say nothing more than their own status: the words come only after a second.

#include <cstdint>
#include <string>

constexpr std::int64_t kWholeRunAfterMs = 1000;

// done of total entries after elapsedMs; empty when total is unknown (0) or the run is
// younger than kWholeRunAfterMs. The time left goes by the pace so far.
std::string WholeRunText(std::int64_t done, std::int64_t total, std::int64_t elapsedMs);
