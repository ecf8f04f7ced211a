/*
 * Picks the multi-buffer MD5 kernel and maps it to its name, lane count and compress function. The
 * active kernel sits in one function-local static, filled from the environment variable at first
 * use and replaced by UseMD5Lanes. A setting that yields no kernel falls back to the widest one
 * that MD5LanesRun accepts.
 */
#include "digest/md5/md5_lane_choice.h"

#include "digest/kernel_setting.h"

#include <cstring>

namespace {

constexpr const char* kVariable = "MKSUMW_MD5_LANES";
constexpr const char* kOff = "off";

// The order decides: ProcessorsChoice takes the first entry that runs, so Portable, which always
// runs, must stay last.
constexpr TMD5Lanes kWidestFirst[] = {TMD5Lanes::Avx512, TMD5Lanes::Avx2, TMD5Lanes::Portable};

TMD5Lanes ProcessorsChoice() {
    for (TMD5Lanes lanes : kWidestFirst)
        if (MD5LanesRun(lanes))
            return lanes;
    return TMD5Lanes::Portable;
}

TMD5Lanes& Chosen() {
    static TMD5Lanes lanes = ChooseMD5Lanes(KernelSetting(kVariable));
    return lanes;
}

} // namespace

const char* MD5LanesName(TMD5Lanes lanes) {
    switch (lanes) {
    case TMD5Lanes::Avx512:
        return "avx512";
    case TMD5Lanes::Avx2:
        return "avx2";
    case TMD5Lanes::Portable:
        break;
    }
    return "portable";
}

// The lane hasher uses this as the stride of its state words, so it must equal the width of the
// kernel that MD5LanesCompress returns.
std::size_t MD5LaneCount(TMD5Lanes lanes) {
    switch (lanes) {
    case TMD5Lanes::Avx512:
        return 16;
    case TMD5Lanes::Avx2:
        return 8;
    case TMD5Lanes::Portable:
        break;
    }
    return 4;
}

bool MD5LanesRun(TMD5Lanes lanes) {
    if (lanes == TMD5Lanes::Portable)
        return true;
#if defined(__x86_64__) || defined(__i386__)
    // These also check that the operating system saves the vector registers.
    return lanes == TMD5Lanes::Avx512 ? __builtin_cpu_supports("avx512f")
                                      : __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

TMD5Lanes ChooseMD5Lanes(const char* setting) {
    // "off" names no kernel, so it is caught before the name lookup; a kernel is still chosen, and
    // MD5LanesOff reports the setting separately.
    if (setting != nullptr && std::strcmp(setting, kOff) == 0)
        return ProcessorsChoice();
    return KernelNamedBy(kVariable, setting, kWidestFirst, MD5LanesName, MD5LanesRun,
                         "avx512, avx2, portable or off")
        .value_or(ProcessorsChoice());
}

TMD5Lanes ActiveMD5Lanes() {
    return Chosen();
}

bool MD5LanesOff() {
    // Kept apart from Chosen(), so UseMD5Lanes does not change it.
    static const bool off = [] {
        const char* setting = KernelSetting(kVariable);
        return setting != nullptr && std::strcmp(setting, kOff) == 0;
    }();
    return off;
}

TMD5LanesCompress MD5LanesCompress(TMD5Lanes lanes) {
#if defined(__x86_64__) || defined(__i386__)
    if (lanes == TMD5Lanes::Avx512)
        return MD5CompressLanesAvx512;
    if (lanes == TMD5Lanes::Avx2)
        return MD5CompressLanesAvx2;
#endif
    (void)lanes;
    return MD5CompressLanesPortable;
}

bool UseMD5Lanes(TMD5Lanes lanes) {
    if (!MD5LanesRun(lanes))
        return false;
    Chosen() = lanes;
    return true;
}
