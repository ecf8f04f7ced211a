/*
 * Turns a run's amounts and its elapsed time into two pieces of text, which WholeRunText joins
 * with commas. The time left is the elapsed time scaled by the work still to do over the work
 * done.
 */
#include "tasks/whole_run_text.h"

#include <algorithm>
#include <cmath>

namespace {

// With 2 of 8 done after 20000 ms, 20000 * 6 / 2 / 1000 gives 60 seconds, shown as "about 1 min
// left".
std::string TimeLeftWords(std::int64_t workDone, std::int64_t work, std::int64_t elapsedMs) {
    if (workDone <= 0 || workDone >= work)
        return {};
    // In double: a run of many large files counts more bytes than a product of them and
    // its milliseconds would hold. What is left is never "about 0 s".
    const std::int64_t leftSeconds = std::max<std::int64_t>(
        1, std::llround(static_cast<double>(elapsedMs) * static_cast<double>(work - workDone) /
                        static_cast<double>(workDone) / 1000));
    if (leftSeconds < 60)
        return "about " + std::to_string(leftSeconds) + " s left";
    // Adding half the divisor rounds to the nearest: 89 s gives 1 min, 90 s gives 2.
    const std::int64_t leftMinutes = (leftSeconds + 30) / 60;
    if (leftMinutes < 120)
        return "about " + std::to_string(leftMinutes) + " min left";
    return "about " + std::to_string((leftMinutes + 30) / 60) + " h left";
}

} // namespace

TWholeRunWords WholeRunWords(const TRunAmounts& run, std::int64_t elapsedMs) {
    if (run.entries <= 0 || elapsedMs < kWholeRunAfterMs)
        return {};
    TWholeRunWords words{std::to_string(run.entriesDone) + " of " + std::to_string(run.entries),
                         {}};
    // A finished run keeps its count but has no time left to tell.
    if (run.entriesDone >= run.entries)
        return words;
    words.timeLeft = run.bytes < 0
                         ? TimeLeftWords(run.entriesDone, run.entries, elapsedMs)
                         : TimeLeftWords(run.bytesDone + run.entriesDone * kEntryCostBytes,
                                         run.bytes + run.entries * kEntryCostBytes, elapsedMs);
    return words;
}

std::string WholeRunText(const TWholeRunWords& words) {
    if (words.done.empty())
        return {};
    return ", " + words.done + (words.timeLeft.empty() ? "" : ", " + words.timeLeft);
}
