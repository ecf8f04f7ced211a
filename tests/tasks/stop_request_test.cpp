// The request to stop a running task: refused while no task runs, forgotten when a run
// ends.
#include "tasks/stop_request.h"

#include <gtest/gtest.h>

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
