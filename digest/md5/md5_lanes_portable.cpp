// The 4-lane MD5 kernel in the compiler's generic vectors: each 32-bit element of a
// 128-bit vector carries a different message. Every processor runs it (SSE2 on x86-64,
// NEON on ARM, plain registers elsewhere); four independent chains keep more of the
// processor busy than the one chain of a single stream.
#include "digest/md5/md5_generic_steps.h"
#include "digest/md5/md5_lane_kernels.h"

#include <cstring>

namespace {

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

TLaneWords LoadState(const std::uint32_t* state, int word) {
    TLaneWords lanes;
    std::memcpy(&lanes, state + word * kLanes, sizeof lanes);
    return lanes;
}

void StoreState(std::uint32_t* state, int word, TLaneWords lanes) {
    std::memcpy(state + word * kLanes, &lanes, sizeof lanes);
}

} // namespace

void MD5CompressLanesPortable(std::uint32_t* state, const std::uint8_t* const* blocks,
                              std::size_t count) {
    TLaneWords a = LoadState(state, 0), b = LoadState(state, 1), c = LoadState(state, 2),
               d = LoadState(state, 3);
    for (std::size_t offset = 0; count > 0; --count, offset += 64) {
        TLaneWords words[16];
        for (int k = 0; k < 16; ++k)
            for (std::size_t l = 0; l < kLanes; ++l)
                words[k][l] = md5::LoadWord(blocks[l] + offset, k);
        md5::GenericCompress(
            a, b, c, d, [&words](int k) { return words[k]; }, [](TLaneWords& x) { Hold(x); });
    }
    StoreState(state, 0, a);
    StoreState(state, 1, b);
    StoreState(state, 2, c);
    StoreState(state, 3, d);
}
