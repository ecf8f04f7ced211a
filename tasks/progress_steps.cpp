#include "tasks/progress_steps.h"

#include <algorithm>

void TProgressSteps::Reached(std::int64_t file, std::int64_t size, std::int64_t position) {
    if (file != file_) {
        file_ = file;
        chunks_ = 0;
    }
    if (size <= 0)
        return;
    const std::int64_t chunks = position >= size ? (size + kHashChunkLength - 1) / kHashChunkLength
                                                 : position / kHashChunkLength;
    for (std::int64_t chunk = (chunks_ / 3 + 1) * 3; chunk <= chunks && !stop_.StopRequested();
         chunk += 3) {
        progress_(static_cast<std::int32_t>(chunk), size, std::min(chunk * kHashChunkLength, size));
        // Events ran at that step: behind a window opened there, later files may have been
        // taken and their steps run. This file's steps are then over.
        if (file_ != file)
            return;
    }
    chunks_ = std::max(chunks_, chunks);
}
