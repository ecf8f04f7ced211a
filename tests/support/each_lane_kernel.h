#pragma once
// Tests run once for each lane kernel of the multi-buffer hasher, each skipped where this
// processor cannot run that kernel. Instantiate with
// INSTANTIATE_TEST_SUITE_P(EachLaneKernel, Suite, kEachLaneKernel, LaneKernelName).

#include "digest/md5_lane_choice.h"

#include <gtest/gtest.h>

#include <string>

class TEachLaneKernelTest : public ::testing::TestWithParam<TMd5Lanes> {
protected:
    void SetUp() override {
        if (!Md5LanesRun(GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << Md5LanesName(GetParam())
                         << " lane kernel";
    }
};

inline const auto kEachLaneKernel =
    ::testing::Values(TMd5Lanes::Portable, TMd5Lanes::Avx2, TMd5Lanes::Avx512);

inline std::string LaneKernelName(const ::testing::TestParamInfo<TMd5Lanes>& info) {
    return Md5LanesName(info.param);
}
