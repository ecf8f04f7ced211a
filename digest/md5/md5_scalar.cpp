// The portable single-stream MD5 kernel: the steps in 32-bit general registers.
#include "digest/md5/md5_generic_steps.h"
#include "digest/md5/md5_kernels.h"

// The state stays in locals across all blocks and is written back once, so a count of 0 leaves it
// unchanged. The blocks need no alignment, because LoadWord copies each word.
void MD5CompressScalar(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; count > 0; --count, blocks += 64)
        md5::GenericCompress(
            a, b, c, d, [blocks](int k) { return md5::LoadWord(blocks, k); },
            [](std::uint32_t& x) { asm(""
                                       : "+r"(x)); });
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}
