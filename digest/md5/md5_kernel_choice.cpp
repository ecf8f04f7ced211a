#include "digest/md5/md5_kernel_choice.h"

#include "digest/kernel_setting.h"
#include "digest/md5/md5_kernels.h"

namespace {

constexpr const char* kVariable = "MKSUMW_MD5_KERNEL";
constexpr TMD5Kernel kKernels[] = {TMD5Kernel::Scalar, TMD5Kernel::Avx512};

// On AMD processors the scalar kernel wins although some have AVX-512VL: Zen 4 rotates
// vectors slowly, and on Zen 5 the simple vector operations take two cycles each, which
// doubles the chain of every step (measured: the vector kernel runs at about half the
// scalar kernel's speed there). Intel's AVX-512 cores do them in one cycle.
bool IsAmd() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_is("amd");
#else
    return false;
#endif
}

TMD5Kernel ProcessorsChoice() {
    return MD5KernelRuns(TMD5Kernel::Avx512) && !IsAmd() ? TMD5Kernel::Avx512 : TMD5Kernel::Scalar;
}

TMD5Kernel& Chosen() {
    static TMD5Kernel kernel = ChooseMD5Kernel(KernelSetting(kVariable));
    return kernel;
}

} // namespace

TMD5Kernel ChooseMD5Kernel(const char* setting) {
    return KernelNamedBy(kVariable, setting, kKernels, MD5KernelName, MD5KernelRuns,
                         "scalar or avx512")
        .value_or(ProcessorsChoice());
}

const char* MD5KernelName(TMD5Kernel kernel) {
    return kernel == TMD5Kernel::Avx512 ? "avx512" : "scalar";
}

bool MD5KernelRuns(TMD5Kernel kernel) {
    if (kernel == TMD5Kernel::Scalar)
        return true;
#if defined(__x86_64__) || defined(__i386__)
    // These also check that the operating system saves the AVX-512 registers.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}

TMD5Kernel ActiveMD5Kernel() {
    return Chosen();
}

bool UseMD5Kernel(TMD5Kernel kernel) {
    if (!MD5KernelRuns(kernel))
        return false;
    Chosen() = kernel;
    return true;
}

TMD5Compress ActiveMD5Compress() {
    return Chosen() == TMD5Kernel::Avx512 ? MD5CompressAvx512 : MD5CompressScalar;
}
