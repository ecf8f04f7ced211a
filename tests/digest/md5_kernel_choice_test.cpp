// Which MD5 kernel runs: the processor's own choice, a setting that forces one, and a
// forced kernel only where the processor runs it.
#include "digest/md5/md5_kernel_choice.h"

#include <gtest/gtest.h>

TEST(MD5KernelChoice, FollowsTheSettingWhereTheProcessorAllows) {
    const TMD5Kernel own = ChooseMD5Kernel(nullptr);
    EXPECT_TRUE(MD5KernelRuns(own));
    EXPECT_EQ(ChooseMD5Kernel(""), own);
    EXPECT_EQ(ChooseMD5Kernel("scalar"), TMD5Kernel::Scalar);
    EXPECT_EQ(ChooseMD5Kernel("avx512"),
              MD5KernelRuns(TMD5Kernel::Avx512) ? TMD5Kernel::Avx512 : own);
    EXPECT_EQ(ChooseMD5Kernel("sse9"), own);
#if defined(__x86_64__) || defined(__i386__)
    // Measured on AMD Zen 5: the vector kernel is the slower one there.
    if (__builtin_cpu_is("amd")) {
        EXPECT_EQ(own, TMD5Kernel::Scalar);
    }
#endif
}

TEST(MD5KernelChoice, UsesAForcedKernelOnlyWhereItRuns) {
    const TMD5Kernel before = ActiveMD5Kernel();
    const bool vectorRuns = MD5KernelRuns(TMD5Kernel::Avx512);
    EXPECT_EQ(UseMD5Kernel(TMD5Kernel::Avx512), vectorRuns);
    EXPECT_EQ(ActiveMD5Kernel(), vectorRuns ? TMD5Kernel::Avx512 : before);
    EXPECT_TRUE(UseMD5Kernel(TMD5Kernel::Scalar));
    EXPECT_EQ(ActiveMD5Kernel(), TMD5Kernel::Scalar);
    UseMD5Kernel(before);
}
