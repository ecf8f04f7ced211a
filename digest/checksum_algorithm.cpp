/*
 * Maps checksum algorithms to their names and digest lengths, and finds the algorithm that a digit
 * count or a typed name stands for. One constant table serves both directions: printing indexes it
 * by kind, parsing searches its text. BLAKE2b names for printing come from a separate list
 * instead, because each length has its own name.
 */
#include "digest/checksum_algorithm.h"

#include "platform/ascii_case.h"

#include <array>
#include <string>

namespace {

struct TAlgorithmFacts {
    TChecksumAlgorithm algorithm;
    std::string_view name;
    std::string_view shortName; // as cksum -a spells it
};

// Rows must stay in the order of TAlgorithmKind, since AlgorithmName uses the kind as the index; a
// new kind needs its row at the same position.
constexpr TAlgorithmFacts kFacts[] = {
    {TChecksumAlgorithm::MD5, "MD5", "md5"},
    {TChecksumAlgorithm::SHA1, "SHA-1", "sha1"},
    {TChecksumAlgorithm::SHA224, "SHA-224", "sha224"},
    {TChecksumAlgorithm::SHA256, "SHA-256", "sha256"},
    {TChecksumAlgorithm::SHA384, "SHA-384", "sha384"},
    {TChecksumAlgorithm::SHA512, "SHA-512", "sha512"},
    {TChecksumAlgorithm::BLAKE2b512, "BLAKE2b-512", "blake2b"},
    {TChecksumAlgorithm::CRC32, "CRC-32", "crc32"},
};

// "BLAKE2b-8" to "BLAKE2b-512", made once, so that a name is a view that lives as long as
// the program.
std::string_view BLAKE2bName(unsigned bits) {
    static const std::array<std::string, 64> names = [] {
        std::array<std::string, 64> made;
        for (unsigned k = 0; k < made.size(); ++k)
            made[k] = "BLAKE2b-" + std::to_string(8 * (k + 1));
        return made;
    }();
    // Bits must satisfy IsBLAKE2bLength: 8 gives index 0, 256 gives 31 and 512 gives 63, while 0
    // would wrap round to an index far outside the array.
    return names[bits / 8 - 1];
}

} // namespace

std::string_view AlgorithmName(TChecksumAlgorithm algorithm) {
    if (algorithm.kind == TAlgorithmKind::BLAKE2b)
        return BLAKE2bName(algorithm.bits);
    return kFacts[static_cast<std::size_t>(algorithm.kind)].name;
}

std::size_t DigestLength(TChecksumAlgorithm algorithm) {
    return algorithm.bits / 8;
}

std::optional<TChecksumAlgorithm> AlgorithmOfSumLength(std::size_t digits, bool blake2) {
    if (blake2) {
        // A hexadecimal digit carries four bits, so 64 digits mean BLAKE2b-256 here but SHA-256 in
        // the switch below; 130 digits give 520 bits and are refused.
        if (digits % 2 != 0 || !IsBLAKE2bLength(static_cast<unsigned>(4 * digits)))
            return std::nullopt;
        return TChecksumAlgorithm::BLAKE2b(static_cast<unsigned>(4 * digits));
    }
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
        return TChecksumAlgorithm::SHA512;
    default:
        return std::nullopt;
    }
}

std::optional<TChecksumAlgorithm> OtherReadingOf(TChecksumAlgorithm algorithm) {
    if (algorithm == TChecksumAlgorithm::SHA512)
        return TChecksumAlgorithm::BLAKE2b512;
    if (algorithm == TChecksumAlgorithm::BLAKE2b512)
        return TChecksumAlgorithm::SHA512;
    return std::nullopt;
}

std::optional<TChecksumAlgorithm> AlgorithmNamed(std::string_view name) {
    for (const TAlgorithmFacts& facts : kFacts)
        if (SameAsciiTextIgnoringCase(name, facts.shortName) ||
            SameAsciiTextIgnoringCase(name, facts.name))
            return facts.algorithm;
    // The table holds only "blake2b" and "BLAKE2b-512", so this spelling without the hyphen needs
    // its own test.
    if (SameAsciiTextIgnoringCase(name, "blake2b512"))
        return TChecksumAlgorithm::BLAKE2b512;
    return std::nullopt;
}
