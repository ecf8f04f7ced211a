// The MD5 kernel for processors with AVX-512VL. The state words live in the low lane of
// 128-bit registers, where one three-input logic instruction (vpternlogd) computes each
// round function and one instruction (vprold) rotates, so the chain from B to the new
// value is four instructions per step. Wider registers would only slow it down. Only
// this file is compiled for AVX-512, function by function; md5_kernel_choice.cpp calls
// it only on processors that have it.
#include "digest/md5/md5_kernels.h"
#include "digest/md5/md5_rounds.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <utility>

#define MKSUMW_AVX512 __attribute__((target("avx512f,avx512vl")))

// The templates take this file's target, so that they inline its operations.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl")
#endif
#include "digest/md5/md5_ternary_steps.h"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

using namespace md5;

// The operations of the steps, in AVX-512VL instructions on the low lane.
struct TStepOps {
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m128i Add(__m128i x, __m128i y) {
        return _mm_add_epi32(x, y);
    }
    template <int logic>
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m128i Ternary(__m128i b, __m128i c,
                                                                       __m128i d) {
        return _mm_ternarylogic_epi32(b, c, d, logic);
    }
    template <int s>
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m128i RotateLeft(__m128i x) {
        return _mm_rol_epi32(x, s);
    }
    [[gnu::always_inline]] MKSUMW_AVX512 static inline __m128i
    WordPlusConstant(const std::uint8_t* block, int k, std::uint32_t constant) {
        return _mm_cvtsi32_si128(static_cast<int>(LoadWord(block, k) + constant));
    }
};

} // namespace

MKSUMW_AVX512 void MD5CompressAvx512(std::uint32_t state[4], const std::uint8_t* blocks,
                                     std::size_t count) {
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(state[0]));
    __m128i b = _mm_cvtsi32_si128(static_cast<int>(state[1]));
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(state[2]));
    __m128i d = _mm_cvtsi32_si128(static_cast<int>(state[3]));
    for (; count > 0; --count, blocks += 64) {
        const __m128i a0 = a, b0 = b, c0 = c, d0 = d;
        TernarySteps<TStepOps>(a, b, c, d, blocks);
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
