/*
 * Picks the implementation for an algorithm and runs it over a whole buffer in one call. Only
 * BLAKE2b is chosen by length as well as kind.
 */
#include "digest/digester.h"

#include "digest/digester_kinds.h"

std::unique_ptr<TDigester> MakeDigester(TChecksumAlgorithm algorithm) {
    switch (algorithm.kind) {
    case TAlgorithmKind::MD5:
        return MakeMD5Digester();
    case TAlgorithmKind::CRC32:
        return MakeCrc32Digester();
    case TAlgorithmKind::BLAKE2b:
        if (algorithm != TChecksumAlgorithm::BLAKE2b512)
            return MakeBLAKE2bDigester(algorithm);
        return MakeLibcryptoDigester(algorithm);
    default:
        return MakeLibcryptoDigester(algorithm);
    }
}

std::vector<std::uint8_t> DigestOf(TChecksumAlgorithm algorithm, const void* data,
                                   std::size_t length) {
    const std::unique_ptr<TDigester> digester = MakeDigester(algorithm);
    // No Start is needed, as the digester comes already started. Finish writes through a bare
    // pointer, so the vector gets its full size first.
    digester->Update(data, length);
    std::vector<std::uint8_t> digest(digester->DigestLength());
    digester->Finish(digest.data());
    return digest;
}
