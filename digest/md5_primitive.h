#pragma once
// The MD5 primitive (RFC 1321): the only door to the digest arithmetic.
// The context lives with the caller; nothing is allocated. A large update may still be
// compressing on another core when MD5Update returns (md5_background.h); every later
// call on the context, and its destruction, first waits for it.

#include <cstddef>
#include <cstdint>

struct MD5_CTX {
    std::uint32_t i[2];        // number of bits hashed, low word first
    std::uint32_t buf[4];      // state A, B, C, D
    std::uint8_t in[64];       // input not yet compressed
    std::uint8_t digest[16];   // the result, valid after MD5Final
    std::uint64_t pending = 0; // the background job still writing buf, 0 for none

    MD5_CTX() = default;
    MD5_CTX(const MD5_CTX&) = delete; // a copy would miss the pending job's result
    MD5_CTX& operator=(const MD5_CTX&) = delete;
    ~MD5_CTX();
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const void* data, std::size_t length);
void MD5Final(MD5_CTX* context);
