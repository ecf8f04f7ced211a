#pragma once
// Turns the rows "words of lane l's block" into the columns "word k of every lane" for
// the multi-buffer kernels, in 128-bit blocks of four words: within each block by
// interleaving, then across the blocks. TOps gives the vector type TVector and its
// operations in the kernel's own instructions: Load (one row from an address),
// UnpackLow32, UnpackHigh32, UnpackLow64, UnpackHigh64 (within each block, as the x86
// instructions of those names) and TransposeBlocks (see below).
//
// A kernel includes this header with its target in force (#pragma GCC target), so that
// the template compiles for the same processor as the operations it inlines, and
// includes what this header includes before, so that only the template takes the target.

#include <cstddef>
#include <cstdint>

namespace md5 {

// Loads lanes words from offset of each of the lanes rows and stores word 4 * Q + c of
// every lane in words[4 * Q + c]. TOps::TransposeBlocks(quad, out) gets quad[4 * g]
// holding, in its block Q, word 4 * Q + c of lanes 4 * g to 4 * g + 3, and stores block
// Q of quad[0], quad[4], ... in out[4 * Q].
template <typename TOps, std::size_t lanes, typename TWords>
[[gnu::always_inline]] inline void TransposeRows(const std::uint8_t* const* rows,
                                                 std::size_t offset, TWords* words) {
    typename TOps::TVector row[lanes], pair[lanes], quad[lanes];
#pragma GCC unroll 16
    for (std::size_t l = 0; l < lanes; ++l)
        row[l] = TOps::Load(rows[l] + offset);
        // Within each block: interleave rows two by two, then four by four. After this,
        // block Q of quad[4 * g + c] holds word 4 * Q + c of lanes 4 * g to 4 * g + 3.
#pragma GCC unroll 8
    for (std::size_t m = 0; m < lanes / 2; ++m) {
        pair[2 * m] = TOps::UnpackLow32(row[2 * m], row[2 * m + 1]);
        pair[2 * m + 1] = TOps::UnpackHigh32(row[2 * m], row[2 * m + 1]);
    }
#pragma GCC unroll 4
    for (std::size_t g = 0; g < lanes / 4; ++g) {
        quad[4 * g] = TOps::UnpackLow64(pair[4 * g], pair[4 * g + 2]);
        quad[4 * g + 1] = TOps::UnpackHigh64(pair[4 * g], pair[4 * g + 2]);
        quad[4 * g + 2] = TOps::UnpackLow64(pair[4 * g + 1], pair[4 * g + 3]);
        quad[4 * g + 3] = TOps::UnpackHigh64(pair[4 * g + 1], pair[4 * g + 3]);
    }
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
        TOps::TransposeBlocks(quad + c, words + c);
}

} // namespace md5
