#pragma once
// Tests run once for each lane kernel of the multi-buffer hasher, each skipped where this
// processor cannot run that kernel. Instantiate with
// INSTANTIATE_TEST_SUITE_P(EachLaneKernel, Suite, kEachLaneKernel, LaneKernelName).

#include "digest/md5/md5_lane_choice.h"

#include <gtest/gtest.h>

#include <string>

class TEachLaneKernelTest : public ::testing::TestWithParam<TMD5Lanes> {
protected:
    void SetUp() override {
        if (!MD5LanesRun(GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << MD5LanesName(GetParam())
                         << " lane kernel";
    }
};

inline const auto kEachLaneKernel =
    ::testing::Values(TMD5Lanes::Portable, TMD5Lanes::Avx2, TMD5Lanes::Avx512);

inline std::string LaneKernelName(const ::testing::TestParamInfo<TMD5Lanes>& info) {
    return MD5LanesName(info.param);
}
