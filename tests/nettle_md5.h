#pragma once
// MD5 as nettle computes it: an independent reference for our own digests.

#include "digest/md5_2.h"

#include <nettle/md5.h>

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string NettleHex(const void* bytes, std::size_t length) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, length, static_cast<const std::uint8_t*>(bytes));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    return BytesToHex(digest, sizeof digest);
}

inline std::string NettleHex(const std::string& bytes) {
    return NettleHex(bytes.data(), bytes.size());
}
