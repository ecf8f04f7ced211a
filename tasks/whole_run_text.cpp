#include "tasks/whole_run_text.h"

std::string WholeRunText(std::int64_t done, std::int64_t total, std::int64_t elapsedMs) {
    if (total <= 0 || elapsedMs < kWholeRunAfterMs)
        return {};
    std::string text = ", " + std::to_string(done) + " of " + std::to_string(total);
    if (done <= 0 || done >= total)
        return text;
    const std::int64_t leftSeconds = (elapsedMs * (total - done) / done + 999) / 1000;
    if (leftSeconds < 60)
        return text + ", about " + std::to_string(leftSeconds) + " s left";
    const std::int64_t leftMinutes = (leftSeconds + 30) / 60;
    if (leftMinutes < 120)
        return text + ", about " + std::to_string(leftMinutes) + " min left";
    return text + ", about " + std::to_string((leftMinutes + 30) / 60) + " h left";
}
