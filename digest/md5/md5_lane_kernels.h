#pragma once
// MD5 compression kernels that hash several independent messages at once, one message in
// each 32-bit lane of a vector register. One MD5 stream is a chain of dependent steps;
// messages share nothing, so one chain of vector instructions carries them all.
// Only the lane hasher (md5_lane_hasher.cpp) calls them, as md5_lane_choice.h hands them out.

#include <cstddef>
#include <cstdint>

// Lanes of the widest kernel; the hasher's storage is sized for it.
inline constexpr std::size_t kMD5MaxLanes = 16;

// Compresses count 64-byte blocks into each lane's state. state holds word w (A, B, C, D)
// of lane l at state[w * width + l]; blocks[l] is lane l's first block, at any address,
// and its further blocks follow it. Every lane is computed; a caller gives lanes it does
// not use some readable blocks and ignores their state.
using TMD5LanesCompress = void (*)(std::uint32_t* state, const std::uint8_t* const* blocks,
                                   std::size_t count);

// 16 lanes; needs AVX-512F.
void MD5CompressLanesAvx512(std::uint32_t* state, const std::uint8_t* const* blocks,
                            std::size_t count);
// 8 lanes; needs AVX2.
void MD5CompressLanesAvx2(std::uint32_t* state, const std::uint8_t* const* blocks,
                          std::size_t count);
// 4 lanes in the compiler's generic vectors: runs on every processor.
void MD5CompressLanesPortable(std::uint32_t* state, const std::uint8_t* const* blocks,
                              std::size_t count);
