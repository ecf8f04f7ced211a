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

namespace {

using namespace md5;

constexpr std::size_t kLanes = 16;

// The round functions F, G, H, I as truth tables of (B, C, D) for vpternlogd.
constexpr int kRoundLogic[4] = {0xca, 0xe4, 0x96, 0x39};

// Turns the rows "16 words of lane l's block" into the columns "word k of every lane".
[[gnu::always_inline]] MKSUMW_AVX512 inline void LoadWords(const std::uint8_t* const* rows,
                                                           std::size_t offset, __m512i words[16]) {
    __m512i row[16], pair[16], quad[16];
#pragma GCC unroll 16
    for (std::size_t l = 0; l < kLanes; ++l)
        row[l] = _mm512_loadu_si512(rows[l] + offset);
        // Within each 128-bit quarter: interleave rows two by two, then four by four. After
        // this, quarter Q of quad[4 * g + c] holds word 4 * Q + c of lanes 4 * g to 4 * g + 3.
#pragma GCC unroll 8
    for (int m = 0; m < 8; ++m) {
        pair[2 * m] = _mm512_unpacklo_epi32(row[2 * m], row[2 * m + 1]);
        pair[2 * m + 1] = _mm512_unpackhi_epi32(row[2 * m], row[2 * m + 1]);
    }
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) {
        quad[4 * g] = _mm512_unpacklo_epi64(pair[4 * g], pair[4 * g + 2]);
        quad[4 * g + 1] = _mm512_unpackhi_epi64(pair[4 * g], pair[4 * g + 2]);
        quad[4 * g + 2] = _mm512_unpacklo_epi64(pair[4 * g + 1], pair[4 * g + 3]);
        quad[4 * g + 3] = _mm512_unpackhi_epi64(pair[4 * g + 1], pair[4 * g + 3]);
    }
    // Then move the quarters: word 4 * Q + c takes quarter Q of quad[c], quad[4 + c],
    // quad[8 + c] and quad[12 + c], in that order.
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
        const __m512i low01 = _mm512_shuffle_i32x4(quad[c], quad[4 + c], 0x44);
        const __m512i high01 = _mm512_shuffle_i32x4(quad[c], quad[4 + c], 0xee);
        const __m512i low23 = _mm512_shuffle_i32x4(quad[8 + c], quad[12 + c], 0x44);
        const __m512i high23 = _mm512_shuffle_i32x4(quad[8 + c], quad[12 + c], 0xee);
        words[c] = _mm512_shuffle_i32x4(low01, low23, 0x88);
        words[4 + c] = _mm512_shuffle_i32x4(low01, low23, 0xdd);
        words[8 + c] = _mm512_shuffle_i32x4(high01, high23, 0x88);
        words[12 + c] = _mm512_shuffle_i32x4(high01, high23, 0xdd);
    }
}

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
        LoadWords(blocks, offset, words);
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
