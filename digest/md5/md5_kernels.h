#pragma once
// The single-stream MD5 compression kernels behind MD5Update, and the one it uses. Only the
// primitive (md5_primitive.cpp) and the lane hasher, for a message alone in its lanes, call
// them.

#include <cstddef>
#include <cstdint>

// Compresses count whole 64-byte blocks, at any address, into the state A, B, C, D.
using TMD5Compress = void (*)(std::uint32_t state[4], const std::uint8_t* blocks,
                              std::size_t count);

void MD5CompressScalar(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);
// Needs AVX-512F and AVX-512VL.
void MD5CompressAvx512(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);

// The kernel chosen by md5_kernel_choice.h.
TMD5Compress ActiveMD5Compress();
