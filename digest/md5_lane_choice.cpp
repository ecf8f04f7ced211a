/*
 * Settles which multi-lane MD5 kernel is in force: the one named in MKSUMW_MD5_LANES if this
 * processor can run it, otherwise the widest that runs. The choice is made at first use and kept
 * in one static that UseMD5Lanes can replace. Lane count and kernel function are both derived from
 * the enum value, so a caller must take them from the same value, or the arrays will not match the
 * kernel's width.
 */
#include "digest/md5_lane_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The order decides: the first entry that runs wins. Portable always runs, so it must stay last.
constexpr TMD5Lanes kWidestFirst[] = {TMD5Lanes::Avx512, TMD5Lanes::Avx2, TMD5Lanes::Portable};

TMD5Lanes ProcessorsChoice() {
    for (TMD5Lanes lanes : kWidestFirst)
        if (MD5LanesRun(lanes))
            return lanes;
    return TMD5Lanes::Portable;
}

// Returns a reference so that UseMD5Lanes can overwrite the choice; the environment is read on the
// first call only.
TMD5Lanes& Chosen() {
    static TMD5Lanes lanes = ChooseMD5Lanes(std::getenv("MKSUMW_MD5_LANES"));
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
    // Here "off" counts as no preference, so a usable kernel is still chosen; MD5LanesOff reports
    // the switch itself.
    if (setting == nullptr || *setting == '\0' || std::strcmp(setting, "off") == 0)
        return ProcessorsChoice();
    for (TMD5Lanes lanes : kWidestFirst) {
        // The match is exact, so "AVX2" is reported as unknown.
        if (std::strcmp(setting, MD5LanesName(lanes)) != 0)
            continue;
        if (MD5LanesRun(lanes))
            return lanes;
        std::fprintf(stderr, "MKSUMW_MD5_LANES=%s: this processor cannot run that kernel\n",
                     setting);
        return ProcessorsChoice();
    }
    std::fprintf(stderr, "MKSUMW_MD5_LANES=%s: unknown kernel (avx512, avx2, portable or off)\n",
                 setting);
    return ProcessorsChoice();
}

TMD5Lanes ActiveMD5Lanes() {
    return Chosen();
}

// Cached apart from the chosen kernel, so UseMD5Lanes does not change the answer.
bool MD5LanesOff() {
    static const bool off = [] {
        const char* setting = std::getenv("MKSUMW_MD5_LANES");
        return setting != nullptr && std::strcmp(setting, "off") == 0;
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
    // A refusal leaves the earlier choice in force.
    if (!MD5LanesRun(lanes))
        return false;
    Chosen() = lanes;
    return true;
}
