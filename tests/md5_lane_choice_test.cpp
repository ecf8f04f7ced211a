// Which lane kernel the multi-buffer hasher runs: the widest the processor runs, unless
// a setting forces one that runs.
#include "digest/md5_lane_choice.h"

#include <gtest/gtest.h>

TEST(Md5LaneChoice, TakesTheWidestKernelUnlessTheSettingForcesOneThatRuns) {
    const TMd5Lanes own = ChooseMd5Lanes(nullptr);
    EXPECT_TRUE(Md5LanesRun(own));
    for (TMd5Lanes wider : {TMd5Lanes::Avx512, TMd5Lanes::Avx2}) {
        if (Md5LanesRun(wider)) {
            EXPECT_GE(Md5LaneCount(own), Md5LaneCount(wider));
        }
    }
    EXPECT_EQ(ChooseMd5Lanes(""), own);
    EXPECT_EQ(ChooseMd5Lanes("portable"), TMd5Lanes::Portable);
    for (TMd5Lanes lanes : {TMd5Lanes::Avx512, TMd5Lanes::Avx2})
        EXPECT_EQ(ChooseMd5Lanes(Md5LanesName(lanes)), Md5LanesRun(lanes) ? lanes : own);
    EXPECT_EQ(ChooseMd5Lanes("sse9"), own);
    EXPECT_EQ(ChooseMd5Lanes("off"), own);
}
