// The request to stop a running task: refused while no task runs, forgotten when a run
// ends, and passed through an entry's verification rather than counted as its failure.
#include "digest/md5_2.h"
#include "tasks/stop_request.h"
#include "tasks/verify_entry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void NoProgress(std::int32_t, std::int64_t, std::int64_t) {}

} // namespace

TEST(StopRequest, OnlyARunningTaskCanBeAskedToStopAndEachRunStartsWithout) {
    TStopRequest stop;
    EXPECT_FALSE(stop.Request()); // idle: refused and forgotten
    EXPECT_FALSE(stop.StopRequested());
    {
        TStopRequest::TRun run(stop);
        EXPECT_FALSE(stop.StopRequested());
        EXPECT_NO_THROW(stop.ThrowIfRequested());
        EXPECT_TRUE(stop.Request());
        EXPECT_TRUE(stop.StopRequested());
        EXPECT_THROW(stop.ThrowIfRequested(), EStopped);
    }
    EXPECT_FALSE(stop.StopRequested());
    EXPECT_FALSE(stop.Request());
    TStopRequest::TRun next(stop);
    EXPECT_FALSE(stop.StopRequested());
}

TEST(StopRequest, PassesThroughTheVerificationOfAnEntry) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("mksumw-stop-" + std::to_string(::getpid()) + ".txt");
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("abc", file);
        std::fclose(file);
    }
    TStopRequest stop;
    TStopRequest::TRun run(stop);
    const std::string sum = "900150983cd24fb0d6963f7d28e17f72";
    EXPECT_EQ(VerifyEntry(path, sum, NoProgress, stop), TEntryOutcome::Matched);
    stop.Request();
    EXPECT_THROW(VerifyEntry(path, sum, NoProgress, stop), EStopped);
    // A missing file is not hashed, so it is still an outcome.
    EXPECT_EQ(VerifyEntry(path.string() + ".missing", sum, NoProgress, stop),
              TEntryOutcome::FileNotFound);
    std::filesystem::remove(path);
}
