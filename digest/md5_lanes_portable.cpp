// The 4-lane MD5 kernel in the compiler's generic vectors: each 32-bit element of a
// 128-bit vector carries a different message. Every processor runs it (SSE2 on x86-64,
// NEON on ARM, plain registers elsewhere); four independent chains keep more of the
// processor busy than the one chain of a single stream.
#include "digest/md5_lane_kernels.h"
#include "digest/md5_rounds.h"

#include <cstring>
#include <utility>

namespace {

using namespace md5;

constexpr std::size_t kLanes = 4;

using TLaneWords = std::uint32_t __attribute__((vector_size(kLanes * sizeof(std::uint32_t))));

// Makes x a finished value in a register at this point of the program, where the
// processor's vector registers are known by name.
[[gnu::always_inline]] inline void Hold([[maybe_unused]] TLaneWords& x) {
#if defined(__x86_64__)
    asm("" : "+x"(x));
#elif defined(__aarch64__)
    asm("" : "+w"(x));
#endif
}

template <int s> [[gnu::always_inline]] inline TLaneWords RotateLeft(TLaneWords x) {
    return (x << s) | (x >> (32 - s));
}

template <int i>
[[gnu::always_inline]] inline void Step(TLaneWords& a, TLaneWords b, TLaneWords c, TLaneWords d,
                                        const TLaneWords words[16]) {
    TLaneWords sum = a + (words[WordOf(i)] + kStepConstant[i]);
    if constexpr (RoundOf(i) == 0) { // F = ((C ^ D) & B) ^ D
        TLaneWords cd = c ^ d;
        Hold(cd);
        Hold(sum);
        sum += (cd & b) ^ d;
    } else if constexpr (RoundOf(i) == 1) { // G = (B & D) + (C & ~D): the terms never overlap
        sum += c & ~d;
        Hold(sum);
        sum += b & d;
    } else if constexpr (RoundOf(i) == 2) { // H = B ^ C ^ D
        TLaneWords cd = c ^ d;
        Hold(cd);
        Hold(sum);
        sum += cd ^ b;
    } else { // I = C ^ (B | ~D)
        TLaneWords notD = ~d;
        Hold(notD);
        Hold(sum);
        sum += (b | notD) ^ c;
    }
    a = b + RotateLeft<RotateOf(i)>(sum);
}

// Steps i to i + 3; the names of the state words move one place per step.
template <int i>
[[gnu::always_inline]] inline void FourSteps(TLaneWords& a, TLaneWords& b, TLaneWords& c,
                                             TLaneWords& d, const TLaneWords words[16]) {
    Step<i>(a, b, c, d, words);
    Step<i + 1>(d, a, b, c, words);
    Step<i + 2>(c, d, a, b, words);
    Step<i + 3>(b, c, d, a, words);
}

template <std::size_t... group>
[[gnu::always_inline]] inline void AllSteps(TLaneWords& a, TLaneWords& b, TLaneWords& c,
                                            TLaneWords& d, const TLaneWords words[16],
                                            std::index_sequence<group...>) {
    (FourSteps<4 * group>(a, b, c, d, words), ...);
}

TLaneWords LoadState(const std::uint32_t* state, int word) {
    TLaneWords lanes;
    std::memcpy(&lanes, state + word * kLanes, sizeof lanes);
    return lanes;
}

void StoreState(std::uint32_t* state, int word, TLaneWords lanes) {
    std::memcpy(state + word * kLanes, &lanes, sizeof lanes);
}

} // namespace

void Md5CompressLanesPortable(std::uint32_t* state, const std::uint8_t* const* blocks,
                              std::size_t count) {
    TLaneWords a = LoadState(state, 0), b = LoadState(state, 1), c = LoadState(state, 2),
               d = LoadState(state, 3);
    for (std::size_t offset = 0; count > 0; --count, offset += 64) {
        TLaneWords words[16];
        for (int k = 0; k < 16; ++k)
            for (std::size_t l = 0; l < kLanes; ++l)
                words[k][l] = LoadWord(blocks[l] + offset, k);
        const TLaneWords a0 = a, b0 = b, c0 = c, d0 = d;
        AllSteps(a, b, c, d, words, std::make_index_sequence<16>());
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    StoreState(state, 0, a);
    StoreState(state, 1, b);
    StoreState(state, 2, c);
    StoreState(state, 3, d);
}
