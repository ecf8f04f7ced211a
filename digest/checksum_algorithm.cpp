#include "digest/checksum_algorithm.h"

#include "platform/ascii_case.h"

namespace {

struct TAlgorithmFacts {
    TChecksumAlgorithm algorithm;
    std::string_view name;
    std::string_view shortName; // as cksum -a spells it
    std::size_t length;
};

constexpr TAlgorithmFacts kFacts[] = {
    {TChecksumAlgorithm::MD5, "MD5", "md5", 16},
    {TChecksumAlgorithm::SHA1, "SHA-1", "sha1", 20},
    {TChecksumAlgorithm::SHA224, "SHA-224", "sha224", 28},
    {TChecksumAlgorithm::SHA256, "SHA-256", "sha256", 32},
    {TChecksumAlgorithm::SHA384, "SHA-384", "sha384", 48},
    {TChecksumAlgorithm::SHA512, "SHA-512", "sha512", 64},
    {TChecksumAlgorithm::BLAKE2b512, "BLAKE2b-512", "blake2b", 64},
    {TChecksumAlgorithm::CRC32, "CRC-32", "crc32", 4},
};

const TAlgorithmFacts& FactsOf(TChecksumAlgorithm algorithm) {
    return kFacts[static_cast<std::size_t>(algorithm)];
}

} // namespace

std::string_view AlgorithmName(TChecksumAlgorithm algorithm) {
    return FactsOf(algorithm).name;
}

std::size_t DigestLength(TChecksumAlgorithm algorithm) {
    return FactsOf(algorithm).length;
}

std::optional<TChecksumAlgorithm> AlgorithmOfSumLength(std::size_t digits, bool blake2) {
    switch (digits) {
    case 32:
        return TChecksumAlgorithm::MD5;
    case 40:
        return TChecksumAlgorithm::SHA1;
    case 56:
        return TChecksumAlgorithm::SHA224;
    case 64:
        return TChecksumAlgorithm::SHA256;
    case 96:
        return TChecksumAlgorithm::SHA384;
    case 128:
        return blake2 ? TChecksumAlgorithm::BLAKE2b512 : TChecksumAlgorithm::SHA512;
    default:
        return std::nullopt;
    }
}

std::optional<TChecksumAlgorithm> AlgorithmNamed(std::string_view name) {
    for (const TAlgorithmFacts& facts : kFacts)
        if (SameAsciiTextIgnoringCase(name, facts.shortName) ||
            SameAsciiTextIgnoringCase(name, facts.name))
            return facts.algorithm;
    if (SameAsciiTextIgnoringCase(name, "blake2b512"))
        return TChecksumAlgorithm::BLAKE2b512;
    return std::nullopt;
}
