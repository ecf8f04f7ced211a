/*
 * The digest and hex functions take either a pointer with a length or a string, and all end in the
 * one overload that runs nettle's init, update and digest on a local context.
 */
#pragma once
// MD5 as nettle computes it: an independent reference for our own digests.

#include "digest/md5_2.h"

#include <nettle/md5.h>

#include <cstddef>
#include <cstdint>
#include <string>

inline TFileDigest NettleDigest(const void* bytes, std::size_t length) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, length, static_cast<const std::uint8_t*>(bytes));
    TFileDigest digest;
    md5_digest(&context, digest.size(), digest.data());
    return digest;
}

inline TFileDigest NettleDigest(const std::string& bytes) {
    return NettleDigest(bytes.data(), bytes.size());
}

inline std::string NettleHex(const void* bytes, std::size_t length) {
    const TFileDigest digest = NettleDigest(bytes, length);
    // The hex text comes from BytesToHex, not from nettle: only the digest bytes are independent.
    return BytesToHex(digest.data(), digest.size());
}

inline std::string NettleHex(const std::string& bytes) {
    return NettleHex(bytes.data(), bytes.size());
}
