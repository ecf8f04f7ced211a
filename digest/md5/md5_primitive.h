#pragma once
// The MD5 primitive (RFC 1321): the only door to the digest arithmetic.
// The context lives with the caller; nothing is allocated, and every call does its work
// on the calling thread before it returns.

#include <cstddef>
#include <cstdint>

struct MD5_CTX {
    std::uint32_t i[2];      // number of bits hashed, low word first
    std::uint32_t buf[4];    // state A, B, C, D
    std::uint8_t in[64];     // input not yet compressed
    std::uint8_t digest[16]; // the result, valid after MD5Final
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const void* data, std::size_t length);
void MD5Final(MD5_CTX* context);
