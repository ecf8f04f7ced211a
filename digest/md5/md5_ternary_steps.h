#pragma once
// The 64 MD5 steps of one block for the AVX-512 kernels, the single stream and the lanes:
// one three-input logic instruction (vpternlogd) computes each round function and one
// instruction (vprold) rotates, so a step is four instructions on the chain. TOps gives
// the vector type TVector and its operations in the kernel's own instructions: Add,
// Ternary<logic> (vpternlogd), RotateLeft<s> and WordPlusConstant(block, k, constant)
// (message word k of the block plus the step's constant).
//
// A kernel includes this header with its target in force (#pragma GCC target), so that
// the templates compile for the same processor as the operations they inline, and
// includes what this header includes before, so that only templates take the target.

#include "digest/md5/md5_rounds.h"

#include <utility>

namespace md5 {

// The round functions F, G, H, I as truth tables of (B, C, D) for vpternlogd.
inline constexpr int kRoundLogic[4] = {0xca, 0xe4, 0x96, 0x39};

template <int i, typename TOps, typename TVector, typename TBlock>
[[gnu::always_inline]] inline void TernaryStep(TVector& a, TVector b, TVector c, TVector d,
                                               TBlock block) {
    TVector sum = TOps::Add(a, TOps::WordPlusConstant(block, WordOf(i), kStepConstant[i]));
    asm("" : "+v"(sum)); // keeps this addition off the chain through B
    // Named constants, so that unoptimised builds see immediates too.
    constexpr int logic = kRoundLogic[RoundOf(i)];
    constexpr int rotate = RotateOf(i);
    sum = TOps::Add(sum, TOps::template Ternary<logic>(b, c, d));
    a = TOps::Add(b, TOps::template RotateLeft<rotate>(sum));
}

// Steps i to i + 3; the names of the state words move one place per step.
template <int i, typename TOps, typename TVector, typename TBlock>
[[gnu::always_inline]] inline void TernaryFourSteps(TVector& a, TVector& b, TVector& c, TVector& d,
                                                    TBlock block) {
    TernaryStep<i, TOps>(a, b, c, d, block);
    TernaryStep<i + 1, TOps>(d, a, b, c, block);
    TernaryStep<i + 2, TOps>(c, d, a, b, block);
    TernaryStep<i + 3, TOps>(b, c, d, a, block);
}

template <typename TOps, typename TVector, typename TBlock, std::size_t... group>
[[gnu::always_inline]] inline void TernaryAllSteps(TVector& a, TVector& b, TVector& c, TVector& d,
                                                   TBlock block, std::index_sequence<group...>) {
    (TernaryFourSteps<4 * group, TOps>(a, b, c, d, block), ...);
}

// The 64 steps of one block on the state a, b, c, d, without the final additions.
template <typename TOps, typename TVector, typename TBlock>
[[gnu::always_inline]] inline void TernarySteps(TVector& a, TVector& b, TVector& c, TVector& d,
                                                TBlock block) {
    TernaryAllSteps<TOps>(a, b, c, d, block, std::make_index_sequence<16>());
}

} // namespace md5
