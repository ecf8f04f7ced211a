#include "tasks/whole_run_text.h"

namespace {

std::string TimeLeftText(std::int64_t workDone, std::int64_t work, std::int64_t elapsedMs) {
    if (workDone <= 0 || workDone >= work)
        return {};
    // In double: a run of many large files counts more bytes than a product of them and
    // its milliseconds would hold.
    const auto leftSeconds = static_cast<std::int64_t>(
        (static_cast<double>(elapsedMs) * static_cast<double>(work - workDone) /
             static_cast<double>(workDone) +
         999) /
        1000);
    if (leftSeconds < 60)
        return ", about " + std::to_string(leftSeconds) + " s left";
    const std::int64_t leftMinutes = (leftSeconds + 30) / 60;
    if (leftMinutes < 120)
        return ", about " + std::to_string(leftMinutes) + " min left";
    return ", about " + std::to_string((leftMinutes + 30) / 60) + " h left";
}

} // namespace

std::string WholeRunText(const TRunAmounts& run, std::int64_t elapsedMs) {
    if (run.entries <= 0 || elapsedMs < kWholeRunAfterMs)
        return {};
    const std::string text =
        ", " + std::to_string(run.entriesDone) + " of " + std::to_string(run.entries);
    if (run.entriesDone >= run.entries)
        return text;
    if (run.bytes < 0)
        return text + TimeLeftText(run.entriesDone, run.entries, elapsedMs);
    return text + TimeLeftText(run.bytesDone + run.entriesDone * kEntryCostBytes,
                               run.bytes + run.entries * kEntryCostBytes, elapsedMs);
}

std::string WholeRunText(std::int64_t done, std::int64_t total, std::int64_t elapsedMs) {
    return WholeRunText(TRunAmounts{done, total, 0, -1}, elapsedMs);
}
