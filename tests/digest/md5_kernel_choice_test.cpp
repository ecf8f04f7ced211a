// Which MD5 kernel runs: the processor's own choice, a setting that forces one, and a
// forced kernel only where the processor runs it.
#include "digest/md5_kernel_choice.h"

#include <gtest/gtest.h>

TEST(Md5KernelChoice, FollowsTheSettingWhereTheProcessorAllows) {
    const TMd5Kernel own = ChooseMd5Kernel(nullptr);
    EXPECT_TRUE(Md5KernelRuns(own));
    EXPECT_EQ(ChooseMd5Kernel(""), own);
    EXPECT_EQ(ChooseMd5Kernel("scalar"), TMd5Kernel::Scalar);
    EXPECT_EQ(ChooseMd5Kernel("avx512"),
              Md5KernelRuns(TMd5Kernel::Avx512) ? TMd5Kernel::Avx512 : own);
    EXPECT_EQ(ChooseMd5Kernel("sse9"), own);
#if defined(__x86_64__) || defined(__i386__)
    // Measured on AMD Zen 5: the vector kernel is the slower one there.
    if (__builtin_cpu_is("amd")) {
        EXPECT_EQ(own, TMd5Kernel::Scalar);
    }
#endif
}

TEST(Md5KernelChoice, UsesAForcedKernelOnlyWhereItRuns) {
    const TMd5Kernel before = ActiveMd5Kernel();
    const bool vectorRuns = Md5KernelRuns(TMd5Kernel::Avx512);
    EXPECT_EQ(UseMd5Kernel(TMd5Kernel::Avx512), vectorRuns);
    EXPECT_EQ(ActiveMd5Kernel(), vectorRuns ? TMd5Kernel::Avx512 : before);
    EXPECT_TRUE(UseMd5Kernel(TMd5Kernel::Scalar));
    EXPECT_EQ(ActiveMd5Kernel(), TMd5Kernel::Scalar);
    UseMd5Kernel(before);
}
