// The MD5 kernel for processors with AVX-512VL. The state words live in the low lane of
// 128-bit registers, where one three-input logic instruction (vpternlogd) computes each
// round function and one instruction (vprold) rotates, so the chain from B to the new
// value is four instructions per step. Wider registers would only slow it down. Only
// this file is compiled for AVX-512, function by function; md5_kernel_choice.cpp calls
// it only on processors that have it.
#include "digest/md5_kernels.h"
#include "digest/md5_rounds.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <utility>

#define MKSUMW_AVX512 __attribute__((target("avx512f,avx512vl")))

namespace {

using namespace md5;

// The round functions F, G, H, I as truth tables of (B, C, D) for vpternlogd.
constexpr int kRoundLogic[4] = {0xca, 0xe4, 0x96, 0x39};

template <int i>
[[gnu::always_inline]] MKSUMW_AVX512 inline void Step(__m128i& a, __m128i b, __m128i c, __m128i d,
                                                      const std::uint8_t* block) {
    const auto wordPlusConstant = static_cast<int>(LoadWord(block, WordOf(i)) + kStepConstant[i]);
    __m128i sum = _mm_add_epi32(a, _mm_cvtsi32_si128(wordPlusConstant));
    asm("" : "+v"(sum)); // keeps this addition off the chain through B
    // Named constants, so that unoptimised builds see immediates too.
    constexpr int logic = kRoundLogic[RoundOf(i)];
    constexpr int rotate = RotateOf(i);
    sum = _mm_add_epi32(sum, _mm_ternarylogic_epi32(b, c, d, logic));
    a = _mm_add_epi32(b, _mm_rol_epi32(sum, rotate));
}

// Steps i to i + 3; the names of the state words move one place per step.
template <int i>
[[gnu::always_inline]] MKSUMW_AVX512 inline void FourSteps(__m128i& a, __m128i& b, __m128i& c,
                                                           __m128i& d, const std::uint8_t* block) {
    Step<i>(a, b, c, d, block);
    Step<i + 1>(d, a, b, c, block);
    Step<i + 2>(c, d, a, b, block);
    Step<i + 3>(b, c, d, a, block);
}

template <std::size_t... group>
[[gnu::always_inline]] MKSUMW_AVX512 inline void AllSteps(__m128i& a, __m128i& b, __m128i& c,
                                                          __m128i& d, const std::uint8_t* block,
                                                          std::index_sequence<group...>) {
    (FourSteps<4 * group>(a, b, c, d, block), ...);
}

} // namespace

MKSUMW_AVX512 void MD5CompressAvx512(std::uint32_t state[4], const std::uint8_t* blocks,
                                     std::size_t count) {
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(state[0]));
    __m128i b = _mm_cvtsi32_si128(static_cast<int>(state[1]));
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(state[2]));
    __m128i d = _mm_cvtsi32_si128(static_cast<int>(state[3]));
    for (; count > 0; --count, blocks += 64) {
        const __m128i a0 = a, b0 = b, c0 = c, d0 = d;
        AllSteps(a, b, c, d, blocks, std::make_index_sequence<16>());
        a = _mm_add_epi32(a, a0);
        b = _mm_add_epi32(b, b0);
        c = _mm_add_epi32(c, c0);
        d = _mm_add_epi32(d, d0);
    }
    state[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(a));
    state[1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(b));
    state[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(c));
    state[3] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(d));
}

#else

// Never chosen on other processors; kept so the kernel table links everywhere.
void MD5CompressAvx512(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
    MD5CompressScalar(state, blocks, count);
}

#endif
