// The 16-lane MD5 kernel for processors with AVX-512F: each 32-bit lane of a 512-bit
// register carries a different message. One three-input logic instruction (vpternlogd)
// computes each round function and one instruction (vprold) rotates, so a step is four
// instructions on the chain, for all sixteen messages at once. Only this file is compiled
// for AVX-512, function by function; the lane choice calls it only where it runs.
#include "digest/md5/md5_lane_kernels.h"
#include "digest/md5/md5_rounds.h"

#if defined(__x86_64__) || defined(__i386__)

// GCC 12 takes the deliberately undefined register behind the full-width intrinsics for
// an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <utility>

#define MKSUMW_AVX512 __attribute__((target("avx512f")))

// The templates take this file's target, so that they inline its operations.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
#include "digest/md5/md5_lane_transpose.h"
#include "digest/md5/md5_ternary_steps.h"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

using namespace md5;

constexpr std::size_t kLanes = 16;

// The operations of the transpose, in AVX-512 instructions.
struct TTransposeOps {
    using TVector = __m512i;
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i Load(const std::uint8_t* row) {
        return _mm512_loadu_si512(row);
    }
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i UnpackLow32(__m512i x, __m512i y) {
        return _mm512_unpacklo_epi32(x, y);
    }
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i UnpackHigh32(__m512i x, __m512i y) {
        return _mm512_unpackhi_epi32(x, y);
    }
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i UnpackLow64(__m512i x, __m512i y) {
        return _mm512_unpacklo_epi64(x, y);
    }
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i UnpackHigh64(__m512i x, __m512i y) {
        return _mm512_unpackhi_epi64(x, y);
    }
    // Four blocks: block Q of quad[0], quad[4], quad[8] and quad[12], in that order.
    [[gnu::always_inline]] MKSUMW_AVX512 static inline void TransposeBlocks(const __m512i* quad,
                                                                            __m512i* words) {
        const __m512i low01 = _mm512_shuffle_i32x4(quad[0], quad[4], 0x44);
        const __m512i high01 = _mm512_shuffle_i32x4(quad[0], quad[4], 0xee);
        const __m512i low23 = _mm512_shuffle_i32x4(quad[8], quad[12], 0x44);
        const __m512i high23 = _mm512_shuffle_i32x4(quad[8], quad[12], 0xee);
        words[0] = _mm512_shuffle_i32x4(low01, low23, 0x88);
        words[4] = _mm512_shuffle_i32x4(low01, low23, 0xdd);
        words[8] = _mm512_shuffle_i32x4(high01, high23, 0x88);
        words[12] = _mm512_shuffle_i32x4(high01, high23, 0xdd);
    }
};

// The operations of the steps, in AVX-512 instructions on 16 lanes.
struct TStepOps {
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i Add(__m512i x, __m512i y) {
        return _mm512_add_epi32(x, y);
    }
    template <int logic>
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i Ternary(__m512i b, __m512i c,
                                                                       __m512i d) {
        return _mm512_ternarylogic_epi32(b, c, d, logic);
    }
    template <int s>
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i RotateLeft(__m512i x) {
        return _mm512_rol_epi32(x, s);
    }
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m512i
    WordPlusConstant(const __m512i* words, int k, std::uint32_t constant) {
        return _mm512_add_epi32(words[k], _mm512_set1_epi32(static_cast<int>(constant)));
    }
};

} // namespace

MKSUMW_AVX512 void MD5CompressLanesAvx512(std::uint32_t* state, const std::uint8_t* const* blocks,
                                          std::size_t count) {
    __m512i a = _mm512_loadu_si512(state);
    __m512i b = _mm512_loadu_si512(state + kLanes);
    __m512i c = _mm512_loadu_si512(state + 2 * kLanes);
    __m512i d = _mm512_loadu_si512(state + 3 * kLanes);
    for (std::size_t offset = 0; count > 0; --count, offset += 64) {
        __m512i words[16];
        TransposeRows<TTransposeOps, kLanes>(blocks, offset, words);
        const __m512i a0 = a, b0 = b, c0 = c, d0 = d;
        TernarySteps<TStepOps>(a, b, c, d, words);
        a = _mm512_add_epi32(a, a0);
        b = _mm512_add_epi32(b, b0);
        c = _mm512_add_epi32(c, c0);
        d = _mm512_add_epi32(d, d0);
    }
    _mm512_storeu_si512(state, a);
    _mm512_storeu_si512(state + kLanes, b);
    _mm512_storeu_si512(state + 2 * kLanes, c);
    _mm512_storeu_si512(state + 3 * kLanes, d);
}

#endif
