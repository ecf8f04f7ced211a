// The 8-lane MD5 kernel for processors with AVX2: each 32-bit lane of a 256-bit register
// carries a different message. Without three-input logic or rotate instructions, the
// steps are the generic ones, as in the portable kernels: each round function takes two
// or three instructions and each rotate three, and the parts that do not need B are
// computed beside the chain.
// Only this file is compiled for AVX2, function by function; the lane choice calls it
// only where it runs.
#include "digest/md5/md5_lane_kernels.h"
#include "digest/md5/md5_rounds.h"

#include <utility>

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstring>

#define MKSUMW_AVX2 __attribute__((target("avx2")))

// The templates take this file's target, so that they inline its operations.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include "digest/md5/md5_generic_steps.h"
#include "digest/md5/md5_lane_transpose.h"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

using namespace md5;

constexpr std::size_t kLanes = 8;

// The steps are written in plain operators; this file's target makes them AVX2.
using TLaneWords = std::uint32_t __attribute__((vector_size(kLanes * sizeof(std::uint32_t))));

// The operations of the transpose, in AVX2 instructions.
struct TTransposeOps {
    using TVector = __m256i;
    [[gnu::always_inline]] MKSUMW_AVX2 static inline __m256i Load(const std::uint8_t* row) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    }
    [[gnu::always_inline]] MKSUMW_AVX2 static inline __m256i UnpackLow32(__m256i x, __m256i y) {
        return _mm256_unpacklo_epi32(x, y);
    }
    [[gnu::always_inline]] MKSUMW_AVX2 static inline __m256i UnpackHigh32(__m256i x, __m256i y) {
        return _mm256_unpackhi_epi32(x, y);
    }
    [[gnu::always_inline]] MKSUMW_AVX2 static inline __m256i UnpackLow64(__m256i x, __m256i y) {
        return _mm256_unpacklo_epi64(x, y);
    }
    [[gnu::always_inline]] MKSUMW_AVX2 static inline __m256i UnpackHigh64(__m256i x, __m256i y) {
        return _mm256_unpackhi_epi64(x, y);
    }
    // Two blocks: the low ones of quad[0] and quad[4], then the high ones.
    [[gnu::always_inline]] MKSUMW_AVX2 static inline void TransposeBlocks(const __m256i* quad,
                                                                          TLaneWords* words) {
        words[0] = TLaneWords(_mm256_permute2x128_si256(quad[0], quad[4], 0x20));
        words[4] = TLaneWords(_mm256_permute2x128_si256(quad[0], quad[4], 0x31));
    }
};

// The block's words and the hold, as the generic steps ask for them. Always inlined,
// even unoptimised, so that the register constraint meets this file's target.
struct TBlockWords {
    const TLaneWords* words;
    [[gnu::always_inline]] const TLaneWords& operator()(int k) const { return words[k]; }
};

struct THold {
    // Makes x a finished value in a register at this point of the program.
    [[gnu::always_inline]] MKSUMW_AVX2 void operator()(TLaneWords& x) const { asm("" : "+x"(x)); }
};

MKSUMW_AVX2 TLaneWords LoadState(const std::uint32_t* state, int word) {
    TLaneWords lanes;
    std::memcpy(&lanes, state + word * kLanes, sizeof lanes);
    return lanes;
}

MKSUMW_AVX2 void StoreState(std::uint32_t* state, int word, TLaneWords lanes) {
    std::memcpy(state + word * kLanes, &lanes, sizeof lanes);
}

} // namespace

MKSUMW_AVX2 void MD5CompressLanesAvx2(std::uint32_t* state, const std::uint8_t* const* blocks,
                                      std::size_t count) {
    TLaneWords a = LoadState(state, 0), b = LoadState(state, 1), c = LoadState(state, 2),
               d = LoadState(state, 3);
    for (std::size_t offset = 0; count > 0; --count, offset += 64) {
        TLaneWords words[16];
        // Eight words of every lane at a time.
        TransposeRows<TTransposeOps, kLanes>(blocks, offset, words);
        TransposeRows<TTransposeOps, kLanes>(blocks, offset + 32, words + 8);
        GenericCompress(a, b, c, d, TBlockWords{words}, THold{});
    }
    StoreState(state, 0, a);
    StoreState(state, 1, b);
    StoreState(state, 2, c);
    StoreState(state, 3, d);
}

#endif
