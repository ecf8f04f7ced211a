#pragma once
// Which multi-buffer MD5 kernel the lane hasher uses. It is chosen once, at the first
// use: the environment variable MKSUMW_MD5_LANES ("avx512", "avx2" or "portable") forces
// one, otherwise the widest the processor runs; "off" asks callers to hash one message at
// a time with the single-stream kernel, for benchmarks. Measured on AMD Zen 5, where the
// single-stream AVX-512 kernel loses to the scalar one: 16 lanes hash over twice as much
// per processor second as 8, and 8 about three times as much as the single stream.

#include "digest/md5/md5_lane_kernels.h"

enum class TMD5Lanes { Portable, Avx2, Avx512 };

const char* MD5LanesName(TMD5Lanes lanes);
std::size_t MD5LaneCount(TMD5Lanes lanes);

// Whether this processor (and its operating system) can run the kernel.
bool MD5LanesRun(TMD5Lanes lanes);

// The kernel for a value of MKSUMW_MD5_LANES (nullptr or empty when it is not set). A
// kernel this processor cannot run, or an unknown name, gives a note on stderr and the
// processor's own choice.
TMD5Lanes ChooseMD5Lanes(const char* setting);

TMD5Lanes ActiveMD5Lanes();

// Whether MKSUMW_MD5_LANES is "off".
bool MD5LanesOff();

TMD5LanesCompress MD5LanesCompress(TMD5Lanes lanes);

// For tests and benchmarks: lane hashers made from now on use lanes. False, and no
// change, when the processor cannot run it.
bool UseMD5Lanes(TMD5Lanes lanes);
