#pragma once
// The 64 MD5 steps of one block in plain operators, for the kernels that need no special
// instructions: TWord is a 32-bit word (one message) or a vector of them (one message per
// element). Each step waits for the previous one, so what counts is the chain from B to
// the new value: everything that does not need B (the old A plus the message word and
// constant, the parts of the round function that only use C and D) is computed beside
// the chain, and held there (hold(x) makes x a finished value in a register) so the
// compiler cannot fold it back in.

#include "digest/md5/md5_rounds.h"

#include <utility>

namespace md5 {

// word(k) gives message word k of the block.
template <int i, typename TWord, typename TWordOf, typename THold>
[[gnu::always_inline]] inline void GenericStep(TWord& a, TWord b, TWord c, TWord d, TWordOf word,
                                               THold hold) {
    constexpr int s = RotateOf(i);
    TWord sum = a + (word(WordOf(i)) + kStepConstant[i]);
    if constexpr (RoundOf(i) == 0) { // F = (B & C) | (~B & D) = ((C ^ D) & B) ^ D
        TWord cd = c ^ d;
        hold(cd);
        hold(sum);
        sum += (cd & b) ^ d;
    } else if constexpr (RoundOf(i) == 1) { // G = (B & D) + (C & ~D): the terms never overlap
        sum += c & ~d;
        hold(sum);
        sum += b & d;
    } else if constexpr (RoundOf(i) == 2) { // H = B ^ C ^ D
        TWord cd = c ^ d;
        hold(cd);
        hold(sum);
        sum += cd ^ b;
    } else { // I = C ^ (B | ~D)
        TWord notD = ~d;
        hold(notD);
        hold(sum);
        sum += (b | notD) ^ c;
    }
    a = b + ((sum << s) | (sum >> (32 - s)));
}

// Steps i to i + 3; the names of the state words move one place per step.
template <int i, typename TWord, typename TWordOf, typename THold>
[[gnu::always_inline]] inline void GenericFourSteps(TWord& a, TWord& b, TWord& c, TWord& d,
                                                    TWordOf word, THold hold) {
    GenericStep<i>(a, b, c, d, word, hold);
    GenericStep<i + 1>(d, a, b, c, word, hold);
    GenericStep<i + 2>(c, d, a, b, word, hold);
    GenericStep<i + 3>(b, c, d, a, word, hold);
}

template <typename TWord, typename TWordOf, typename THold, std::size_t... group>
[[gnu::always_inline]] inline void GenericAllSteps(TWord& a, TWord& b, TWord& c, TWord& d,
                                                   TWordOf word, THold hold,
                                                   std::index_sequence<group...>) {
    (GenericFourSteps<4 * group>(a, b, c, d, word, hold), ...);
}

// Compresses one block into the state a, b, c, d.
template <typename TWord, typename TWordOf, typename THold>
[[gnu::always_inline]] inline void GenericCompress(TWord& a, TWord& b, TWord& c, TWord& d,
                                                   TWordOf word, THold hold) {
    const TWord a0 = a, b0 = b, c0 = c, d0 = d;
    GenericAllSteps(a, b, c, d, word, hold, std::make_index_sequence<16>());
    a += a0;
    b += b0;
    c += c0;
    d += d0;
}

} // namespace md5
