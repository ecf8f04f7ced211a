// The 16-lane MD5 kernel for processors with AVX-512F: each 32-bit lane of a 512-bit
// register carries a different message. One three-input logic instruction (vpternlogd)
// computes each round function and one instruction (vprold) rotates, so a step is four
// instructions on the chain, for all sixteen messages at once. Only this file is compiled
// for AVX-512, function by function; the lane choice calls it only where it runs.
#include "digest/md5_lane_kernels.h"
#include "digest/md5_rounds.h"

#if defined(__x86_64__) || defined(__i386__)

// GCC 12 takes the deliberately undefined register behind the full-width intrinsics for
// an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <utility>

#define MKSUMW_AVX512 __attribute__((target("avx512f")))

#pragma GCC push_options
#pragma GCC target("avx512f")
#include "digest/md5_lane_transpose.h"
#pragma GCC pop_options

namespace {

using namespace md5;

constexpr std::size_t kLanes = 16;

// The round functions F, G, H, I as truth tables of (B, C, D) for vpternlogd.
constexpr int kRoundLogic[4] = {0xca, 0xe4, 0x96, 0x39};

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

template <int i>
[[gnu::always_inline]] MKSUMW_AVX512 inline void Step(__m512i& a, __m512i b, __m512i c, __m512i d,
                                                      const __m512i words[16]) {
    __m512i sum = _mm512_add_epi32(
        a,
        _mm512_add_epi32(words[WordOf(i)], _mm512_set1_epi32(static_cast<int>(kStepConstant[i]))));
    asm("" : "+v"(sum)); // keeps this addition off the chain through B
    constexpr int logic = kRoundLogic[RoundOf(i)];
    constexpr int rotate = RotateOf(i);
    sum = _mm512_add_epi32(sum, _mm512_ternarylogic_epi32(b, c, d, logic));
    a = _mm512_add_epi32(b, _mm512_rol_epi32(sum, rotate));
}

// Steps i to i + 3; the names of the state words move one place per step.
template <int i>
[[gnu::always_inline]] MKSUMW_AVX512 inline void FourSteps(__m512i& a, __m512i& b, __m512i& c,
                                                           __m512i& d, const __m512i words[16]) {
    Step<i>(a, b, c, d, words);
    Step<i + 1>(d, a, b, c, words);
    Step<i + 2>(c, d, a, b, words);
    Step<i + 3>(b, c, d, a, words);
}

template <std::size_t... group>
[[gnu::always_inline]] MKSUMW_AVX512 inline void AllSteps(__m512i& a, __m512i& b, __m512i& c,
                                                          __m512i& d, const __m512i words[16],
                                                          std::index_sequence<group...>) {
    (FourSteps<4 * group>(a, b, c, d, words), ...);
}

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
        AllSteps(a, b, c, d, words, std::make_index_sequence<16>());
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
