#include "digest/md5_kernel_choice.h"

#include "digest/md5_kernels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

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
    static TMD5Kernel kernel = ChooseMD5Kernel(std::getenv("MKSUMW_MD5_KERNEL"));
    return kernel;
}

} // namespace

TMD5Kernel ChooseMD5Kernel(const char* setting) {
    if (setting == nullptr || *setting == '\0')
        return ProcessorsChoice();
    for (TMD5Kernel kernel : {TMD5Kernel::Scalar, TMD5Kernel::Avx512}) {
        if (std::strcmp(setting, MD5KernelName(kernel)) != 0)
            continue;
        if (MD5KernelRuns(kernel))
            return kernel;
        std::fprintf(stderr, "MKSUMW_MD5_KERNEL=%s: this processor cannot run that kernel\n",
                     setting);
        return ProcessorsChoice();
    }
    std::fprintf(stderr, "MKSUMW_MD5_KERNEL=%s: unknown kernel (scalar or avx512)\n", setting);
    return ProcessorsChoice();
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
