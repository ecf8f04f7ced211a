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

TMd5Kernel ProcessorsChoice() {
    return Md5KernelRuns(TMd5Kernel::Avx512) && !IsAmd() ? TMd5Kernel::Avx512 : TMd5Kernel::Scalar;
}

TMd5Kernel& Chosen() {
    static TMd5Kernel kernel = ChooseMd5Kernel(std::getenv("MKSUMW_MD5_KERNEL"));
    return kernel;
}

} // namespace

TMd5Kernel ChooseMd5Kernel(const char* setting) {
    if (setting == nullptr || *setting == '\0')
        return ProcessorsChoice();
    for (TMd5Kernel kernel : {TMd5Kernel::Scalar, TMd5Kernel::Avx512}) {
        if (std::strcmp(setting, Md5KernelName(kernel)) != 0)
            continue;
        if (Md5KernelRuns(kernel))
            return kernel;
        std::fprintf(stderr, "MKSUMW_MD5_KERNEL=%s: this processor cannot run that kernel\n",
                     setting);
        return ProcessorsChoice();
    }
    std::fprintf(stderr, "MKSUMW_MD5_KERNEL=%s: unknown kernel (scalar or avx512)\n", setting);
    return ProcessorsChoice();
}

const char* Md5KernelName(TMd5Kernel kernel) {
    return kernel == TMd5Kernel::Avx512 ? "avx512" : "scalar";
}

bool Md5KernelRuns(TMd5Kernel kernel) {
    if (kernel == TMd5Kernel::Scalar)
        return true;
#if defined(__x86_64__) || defined(__i386__)
    // These also check that the operating system saves the AVX-512 registers.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}

TMd5Kernel ActiveMd5Kernel() {
    return Chosen();
}

bool UseMd5Kernel(TMd5Kernel kernel) {
    if (!Md5KernelRuns(kernel))
        return false;
    Chosen() = kernel;
    return true;
}

TMd5Compress ActiveMd5Compress() {
    return Chosen() == TMd5Kernel::Avx512 ? Md5CompressAvx512 : Md5CompressScalar;
}
