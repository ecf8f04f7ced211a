// The portable MD5 kernel. Each step waits for the previous one, so what counts is the
// chain from B to the new value: everything that does not need B (the old A plus the
// message word and constant, the parts of the round function that only use C and D) is
// computed beside the chain, and held there so the compiler cannot fold it back in.
#include "digest/md5_kernels.h"
#include "digest/md5_rounds.h"

#include <utility>

namespace {

using namespace md5;

// Makes x a finished value in a register at this point of the program.
[[gnu::always_inline]] inline void Hold(std::uint32_t& x) {
    asm("" : "+r"(x));
}

constexpr std::uint32_t RotateLeft(std::uint32_t x, int s) {
    return (x << s) | (x >> (32 - s));
}

template <int i>
[[gnu::always_inline]] inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c,
                                        std::uint32_t d, const std::uint8_t* block) {
    std::uint32_t sum = a + (LoadWord(block, WordOf(i)) + kStepConstant[i]);
    if constexpr (RoundOf(i) == 0) { // F = (B & C) | (~B & D) = ((C ^ D) & B) ^ D
        std::uint32_t cd = c ^ d;
        Hold(cd);
        Hold(sum);
        sum += (cd & b) ^ d;
    } else if constexpr (RoundOf(i) == 1) { // G = (B & D) + (C & ~D): the terms never overlap
        sum += c & ~d;
        Hold(sum);
        sum += b & d;
    } else if constexpr (RoundOf(i) == 2) { // H = B ^ C ^ D
        std::uint32_t cd = c ^ d;
        Hold(cd);
        Hold(sum);
        sum += cd ^ b;
    } else { // I = C ^ (B | ~D)
        std::uint32_t notD = ~d;
        Hold(notD);
        Hold(sum);
        sum += (b | notD) ^ c;
    }
    a = b + RotateLeft(sum, RotateOf(i));
}

// Steps i to i + 3; the names of the state words move one place per step.
template <int i>
[[gnu::always_inline]] inline void FourSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c,
                                             std::uint32_t& d, const std::uint8_t* block) {
    Step<i>(a, b, c, d, block);
    Step<i + 1>(d, a, b, c, block);
    Step<i + 2>(c, d, a, b, block);
    Step<i + 3>(b, c, d, a, block);
}

template <std::size_t... group>
[[gnu::always_inline]] inline void AllSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c,
                                            std::uint32_t& d, const std::uint8_t* block,
                                            std::index_sequence<group...>) {
    (FourSteps<4 * group>(a, b, c, d, block), ...);
}

} // namespace

void Md5CompressScalar(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; count > 0; --count, blocks += 64) {
        const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
        AllSteps(a, b, c, d, blocks, std::make_index_sequence<16>());
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}
