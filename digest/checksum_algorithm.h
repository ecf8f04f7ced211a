#pragma once
// The checksum algorithms that lists and typed sums use, with what each is called and how
// long its digest is.

#include <cstddef>
#include <optional>
#include <string_view>

enum class TChecksumAlgorithm {
    MD5,
    SHA1,
    SHA224,
    SHA256,
    SHA384,
    SHA512,
    BLAKE2b512, // what b2sum writes by default
    CRC32,      // SFV lists only
};

// Every algorithm, MD5 first, in the order the program offers them.
inline constexpr TChecksumAlgorithm kChecksumAlgorithms[] = {
    TChecksumAlgorithm::MD5,        TChecksumAlgorithm::SHA1,   TChecksumAlgorithm::SHA224,
    TChecksumAlgorithm::SHA256,     TChecksumAlgorithm::SHA384, TChecksumAlgorithm::SHA512,
    TChecksumAlgorithm::BLAKE2b512, TChecksumAlgorithm::CRC32,
};

// The name users read: "MD5", "SHA-1", "SHA-256", "BLAKE2b-512", "CRC-32".
std::string_view AlgorithmName(TChecksumAlgorithm algorithm);

// The digest's length in bytes; its text has twice as many hexadecimal digits.
std::size_t DigestLength(TChecksumAlgorithm algorithm);

// The algorithm whose digest text has digits hexadecimal digits, as an untagged line or a
// typed sum gives it: 32 MD5, 40 SHA-1, 56 SHA-224, 64 SHA-256, 96 SHA-384, and 128
// SHA-512, or BLAKE2b-512 when blake2 says the list is one of b2sum's. CRC-32 has no
// untagged form. Nothing for any other length.
std::optional<TChecksumAlgorithm> AlgorithmOfSumLength(std::size_t digits, bool blake2 = false);

// The algorithm a name given with --algorithm means, in any letter case, as coreutils'
// cksum -a spells them ("md5", "sha1", "sha256", "blake2b", "crc32", ...), or as
// AlgorithmName writes them ("SHA-256").
std::optional<TChecksumAlgorithm> AlgorithmNamed(std::string_view name);
