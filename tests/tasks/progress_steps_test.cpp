// The progress steps of a file hashed elsewhere, run as the window sees the file come
// along: every third chunk once, in order, each with the position HashStream would give.
#include "tasks/progress_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> steps;

void NoteStep(std::int32_t chunk, std::int64_t size, std::int64_t position) {
    steps.push_back(std::to_string(chunk) + ":" + std::to_string(size) + ":" +
                    std::to_string(position));
}

struct TStopFlag final : THashStop {
    bool StopRequested() const override { return stopped; }
    bool stopped = false;
};

} // namespace

TEST(ProgressSteps, EveryThirdChunkOnceAsTheFileComesAlong) {
    steps.clear();
    TStopFlag stop;
    TProgressSteps progress(NoteStep, stop);
    // 1,000,000 bytes are 16 chunks of 65,535: steps at chunks 3, 6, 9, 12 and 15.
    progress.Reached(0, 1000000, 0);
    progress.Reached(0, 1000000, 3 * 65535 - 1);
    EXPECT_TRUE(steps.empty());
    progress.Reached(0, 1000000, 7 * 65535);
    EXPECT_EQ(steps, (std::vector<std::string>{"3:1000000:196605", "6:1000000:393210"}));
    progress.Reached(0, 1000000, 1000000);
    progress.Reached(0, 1000000, 1000000); // seen again: nothing more
    EXPECT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps.back(), "15:1000000:983025");

    // The next file starts again at its own chunk 3; a file of fewer than three chunks
    // makes none; a file of exactly three ends on its last byte.
    steps.clear();
    progress.Reached(1, 100, 100);
    progress.Reached(2, 3 * 65535, 3 * 65535);
    EXPECT_EQ(steps, std::vector<std::string>{"3:196605:196605"});

    // Once a stop is requested, no step runs.
    steps.clear();
    stop.stopped = true;
    progress.Reached(3, 1000000, 1000000);
    EXPECT_TRUE(steps.empty());
}

namespace {

TProgressSteps* nestedProgress = nullptr;

// At the first step of a file of 1,000,000 bytes, events run and a later file of three
// chunks is taken behind a window opened there.
void StepTakingALaterFile(std::int32_t chunk, std::int64_t size, std::int64_t position) {
    NoteStep(chunk, size, position);
    if (size == 1000000 && chunk == 3)
        nestedProgress->Reached(1, 3 * 65535, 3 * 65535);
}

} // namespace

TEST(ProgressSteps, ALaterFileTakenDuringAStepEndsTheEarlierFilesSteps) {
    steps.clear();
    TStopFlag stop;
    TProgressSteps progress(StepTakingALaterFile, stop);
    nestedProgress = &progress;
    progress.Reached(0, 1000000, 1000000);
    EXPECT_EQ(steps, (std::vector<std::string>{"3:1000000:196605", "3:196605:196605"}));
    // The later file's steps are done; a look at it again makes none.
    progress.Reached(1, 3 * 65535, 3 * 65535);
    EXPECT_EQ(steps.size(), 2u);
}
