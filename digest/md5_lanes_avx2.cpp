// The 8-lane MD5 kernel for processors with AVX2: each 32-bit lane of a 256-bit register
// carries a different message. Without three-input logic or rotate instructions, each
// round function takes two or three instructions and each rotate three; as in the
// single-stream kernel, the parts that do not need B are computed beside the chain.
// Only this file is compiled for AVX2, function by function; the lane choice calls it
// only where it runs.
#include "digest/md5_lane_kernels.h"
#include "digest/md5_rounds.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <utility>

#define MKSUMW_AVX2 __attribute__((target("avx2")))

namespace {

using namespace md5;

constexpr std::size_t kLanes = 8;

// Turns the rows "8 words from offset of lane l's block" into the columns "word k of
// every lane", for eight words.
[[gnu::always_inline]] MKSUMW_AVX2 inline void
LoadEightWords(const std::uint8_t* const* rows, std::size_t offset, __m256i words[8]) {
    __m256i row[8], pair[8], quad[8];
#pragma GCC unroll 8
    for (std::size_t l = 0; l < kLanes; ++l)
        row[l] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[l] + offset));
        // Within each 128-bit half: interleave rows two by two, then four by four. After
        // this, half H of quad[4 * g + c] holds word 4 * H + c of lanes 4 * g to 4 * g + 3.
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m) {
        pair[2 * m] = _mm256_unpacklo_epi32(row[2 * m], row[2 * m + 1]);
        pair[2 * m + 1] = _mm256_unpackhi_epi32(row[2 * m], row[2 * m + 1]);
    }
#pragma GCC unroll 2
    for (int g = 0; g < 2; ++g) {
        quad[4 * g] = _mm256_unpacklo_epi64(pair[4 * g], pair[4 * g + 2]);
        quad[4 * g + 1] = _mm256_unpackhi_epi64(pair[4 * g], pair[4 * g + 2]);
        quad[4 * g + 2] = _mm256_unpacklo_epi64(pair[4 * g + 1], pair[4 * g + 3]);
        quad[4 * g + 3] = _mm256_unpackhi_epi64(pair[4 * g + 1], pair[4 * g + 3]);
    }
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
        words[c] = _mm256_permute2x128_si256(quad[c], quad[4 + c], 0x20);
        words[4 + c] = _mm256_permute2x128_si256(quad[c], quad[4 + c], 0x31);
    }
}

template <int s> [[gnu::always_inline]] MKSUMW_AVX2 inline __m256i RotateLeft(__m256i x) {
    return _mm256_or_si256(_mm256_slli_epi32(x, s), _mm256_srli_epi32(x, 32 - s));
}

// Makes x a finished value in a register at this point of the program.
[[gnu::always_inline]] MKSUMW_AVX2 inline void Hold(__m256i& x) {
    asm("" : "+x"(x));
}

template <int i>
[[gnu::always_inline]] MKSUMW_AVX2 inline void Step(__m256i& a, __m256i b, __m256i c, __m256i d,
                                                    const __m256i words[16]) {
    __m256i sum = _mm256_add_epi32(
        a,
        _mm256_add_epi32(words[WordOf(i)], _mm256_set1_epi32(static_cast<int>(kStepConstant[i]))));
    if constexpr (RoundOf(i) == 0) { // F = ((C ^ D) & B) ^ D
        __m256i cd = _mm256_xor_si256(c, d);
        Hold(cd);
        Hold(sum);
        sum = _mm256_add_epi32(sum, _mm256_xor_si256(_mm256_and_si256(cd, b), d));
    } else if constexpr (RoundOf(i) == 1) { // G = (B & D) + (C & ~D): the terms never overlap
        sum = _mm256_add_epi32(sum, _mm256_andnot_si256(d, c));
        Hold(sum);
        sum = _mm256_add_epi32(sum, _mm256_and_si256(b, d));
    } else if constexpr (RoundOf(i) == 2) { // H = B ^ C ^ D
        __m256i cd = _mm256_xor_si256(c, d);
        Hold(cd);
        Hold(sum);
        sum = _mm256_add_epi32(sum, _mm256_xor_si256(cd, b));
    } else { // I = C ^ (B | ~D)
        __m256i notD = _mm256_xor_si256(d, _mm256_set1_epi32(-1));
        Hold(notD);
        Hold(sum);
        sum = _mm256_add_epi32(sum, _mm256_xor_si256(_mm256_or_si256(b, notD), c));
    }
    a = _mm256_add_epi32(b, RotateLeft<RotateOf(i)>(sum));
}

// Steps i to i + 3; the names of the state words move one place per step.
template <int i>
[[gnu::always_inline]] MKSUMW_AVX2 inline void FourSteps(__m256i& a, __m256i& b, __m256i& c,
                                                         __m256i& d, const __m256i words[16]) {
    Step<i>(a, b, c, d, words);
    Step<i + 1>(d, a, b, c, words);
    Step<i + 2>(c, d, a, b, words);
    Step<i + 3>(b, c, d, a, words);
}

template <std::size_t... group>
[[gnu::always_inline]] MKSUMW_AVX2 inline void AllSteps(__m256i& a, __m256i& b, __m256i& c,
                                                        __m256i& d, const __m256i words[16],
                                                        std::index_sequence<group...>) {
    (FourSteps<4 * group>(a, b, c, d, words), ...);
}

__m256i* StateWord(std::uint32_t* state, int word) {
    return reinterpret_cast<__m256i*>(state + word * kLanes);
}

} // namespace

MKSUMW_AVX2 void MD5CompressLanesAvx2(std::uint32_t* state, const std::uint8_t* const* blocks,
                                      std::size_t count) {
    __m256i a = _mm256_loadu_si256(StateWord(state, 0));
    __m256i b = _mm256_loadu_si256(StateWord(state, 1));
    __m256i c = _mm256_loadu_si256(StateWord(state, 2));
    __m256i d = _mm256_loadu_si256(StateWord(state, 3));
    for (std::size_t offset = 0; count > 0; --count, offset += 64) {
        __m256i words[16];
        LoadEightWords(blocks, offset, words);
        LoadEightWords(blocks, offset + 32, words + 8);
        const __m256i a0 = a, b0 = b, c0 = c, d0 = d;
        AllSteps(a, b, c, d, words, std::make_index_sequence<16>());
        a = _mm256_add_epi32(a, a0);
        b = _mm256_add_epi32(b, b0);
        c = _mm256_add_epi32(c, c0);
        d = _mm256_add_epi32(d, d0);
    }
    _mm256_storeu_si256(StateWord(state, 0), a);
    _mm256_storeu_si256(StateWord(state, 1), b);
    _mm256_storeu_si256(StateWord(state, 2), c);
    _mm256_storeu_si256(StateWord(state, 3), d);
}

#endif
