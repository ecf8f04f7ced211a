/*
 * A switch on the algorithm's kind picks the context type, the three nettle functions and the
 * digest length, and one template runs them in the order init, update, digest. Each call hashes
 * the whole string with a fresh context, so calls share no state.
 */
#pragma once
// SHA-1 and SHA-2 as nettle computes them: an independent reference for the digests the
// program takes from libcrypto.

#include "digest/checksum_algorithm.h"

#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nettle_reference {

// The functions are template arguments declared auto because their pointer types differ with the
// context they take, sha1_ctx for one and sha512_ctx for another.
template <typename Context, auto Init, auto Update, auto Digest, std::size_t Length>
std::vector<std::uint8_t> Compute(const std::string& bytes) {
    Context context;
    Init(&context);
    Update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::vector<std::uint8_t> digest(Length);
    Digest(&context, Length, digest.data());
    return digest;
}

} // namespace nettle_reference

// The digest of bytes in one of the SHA algorithms.
inline std::vector<std::uint8_t> NettleShaDigest(TChecksumAlgorithm algorithm,
                                                 const std::string& bytes) {
    using namespace nettle_reference;
    switch (algorithm.kind) {
    case TAlgorithmKind::SHA1:
        return Compute<sha1_ctx, sha1_init, sha1_update, sha1_digest, SHA1_DIGEST_SIZE>(bytes);
    case TAlgorithmKind::SHA224:
        return Compute<sha224_ctx, sha224_init, sha224_update, sha224_digest, SHA224_DIGEST_SIZE>(
            bytes);
    case TAlgorithmKind::SHA256:
        return Compute<sha256_ctx, sha256_init, sha256_update, sha256_digest, SHA256_DIGEST_SIZE>(
            bytes);
    case TAlgorithmKind::SHA384:
        return Compute<sha384_ctx, sha384_init, sha384_update, sha384_digest, SHA384_DIGEST_SIZE>(
            bytes);
    case TAlgorithmKind::SHA512:
        return Compute<sha512_ctx, sha512_init, sha512_update, sha512_digest, SHA512_DIGEST_SIZE>(
            bytes);
    // Other kinds give an empty vector without a failure of its own; compared with a real digest,
    // it is unequal.
    default:
        return {};
    }
}
