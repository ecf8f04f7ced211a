#include "digest/md5_lane_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr TMd5Lanes kWidestFirst[] = {TMd5Lanes::Avx512, TMd5Lanes::Avx2, TMd5Lanes::Portable};

TMd5Lanes ProcessorsChoice() {
    for (TMd5Lanes lanes : kWidestFirst)
        if (Md5LanesRun(lanes))
            return lanes;
    return TMd5Lanes::Portable;
}

TMd5Lanes& Chosen() {
    static TMd5Lanes lanes = ChooseMd5Lanes(std::getenv("MKSUMW_MD5_LANES"));
    return lanes;
}

} // namespace

const char* Md5LanesName(TMd5Lanes lanes) {
    switch (lanes) {
    case TMd5Lanes::Avx512:
        return "avx512";
    case TMd5Lanes::Avx2:
        return "avx2";
    case TMd5Lanes::Portable:
        break;
    }
    return "portable";
}

std::size_t Md5LaneCount(TMd5Lanes lanes) {
    switch (lanes) {
    case TMd5Lanes::Avx512:
        return 16;
    case TMd5Lanes::Avx2:
        return 8;
    case TMd5Lanes::Portable:
        break;
    }
    return 4;
}

bool Md5LanesRun(TMd5Lanes lanes) {
    if (lanes == TMd5Lanes::Portable)
        return true;
#if defined(__x86_64__) || defined(__i386__)
    // These also check that the operating system saves the vector registers.
    return lanes == TMd5Lanes::Avx512 ? __builtin_cpu_supports("avx512f")
                                      : __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

TMd5Lanes ChooseMd5Lanes(const char* setting) {
    if (setting == nullptr || *setting == '\0' || std::strcmp(setting, "off") == 0)
        return ProcessorsChoice();
    for (TMd5Lanes lanes : kWidestFirst) {
        if (std::strcmp(setting, Md5LanesName(lanes)) != 0)
            continue;
        if (Md5LanesRun(lanes))
            return lanes;
        std::fprintf(stderr, "MKSUMW_MD5_LANES=%s: this processor cannot run that kernel\n",
                     setting);
        return ProcessorsChoice();
    }
    std::fprintf(stderr, "MKSUMW_MD5_LANES=%s: unknown kernel (avx512, avx2, portable or off)\n",
                 setting);
    return ProcessorsChoice();
}

TMd5Lanes ActiveMd5Lanes() {
    return Chosen();
}

bool Md5LanesOff() {
    static const bool off = [] {
        const char* setting = std::getenv("MKSUMW_MD5_LANES");
        return setting != nullptr && std::strcmp(setting, "off") == 0;
    }();
    return off;
}

TMd5LanesCompress Md5LanesCompress(TMd5Lanes lanes) {
#if defined(__x86_64__) || defined(__i386__)
    if (lanes == TMd5Lanes::Avx512)
        return Md5CompressLanesAvx512;
    if (lanes == TMd5Lanes::Avx2)
        return Md5CompressLanesAvx2;
#endif
    (void)lanes;
    return Md5CompressLanesPortable;
}

bool UseMd5Lanes(TMd5Lanes lanes) {
    if (!Md5LanesRun(lanes))
        return false;
    Chosen() = lanes;
    return true;
}
