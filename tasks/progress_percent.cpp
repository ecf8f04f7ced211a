#include "tasks/progress_percent.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

std::optional<int> ProgressPercent(std::int64_t size, std::int64_t position) {
    if (size <= 0)
        return std::nullopt;
    const long double percent =
        100.0L / static_cast<long double>(size) * static_cast<long double>(position);
    // nearbyintl rounds in the current mode, which is to-nearest-even by default.
    const long double rounded = std::nearbyintl(percent);
    return static_cast<int>(std::clamp(rounded, 0.0L, 100.0L));
}
