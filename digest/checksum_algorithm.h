#pragma once
// The checksum algorithms that lists and typed sums use, with what each is called and how
// long its digest is. BLAKE2b comes in every length b2sum -l writes, a multiple of 8 bits
// from 8 to 512; each length is an algorithm of its own, not a cut of BLAKE2b-512.

#include <cstddef>
#include <optional>
#include <string_view>

enum class TAlgorithmKind {
    MD5,
    SHA1,
    SHA224,
    SHA256,
    SHA384,
    SHA512,
    BLAKE2b,
    CRC32, // SFV lists only
};

struct TChecksumAlgorithm {
    TAlgorithmKind kind = TAlgorithmKind::MD5;
    unsigned bits = 128; // the digest's length

    static const TChecksumAlgorithm MD5, SHA1, SHA224, SHA256, SHA384, SHA512, BLAKE2b512, CRC32;
    // BLAKE2b of bits, which must be a multiple of 8 from 8 to 512 (IsBLAKE2bLength).
    static constexpr TChecksumAlgorithm BLAKE2b(unsigned bits) {
        return {TAlgorithmKind::BLAKE2b, bits};
    }

    friend constexpr bool operator==(const TChecksumAlgorithm&,
                                     const TChecksumAlgorithm&) = default;
};

inline constexpr TChecksumAlgorithm TChecksumAlgorithm::MD5{TAlgorithmKind::MD5, 128};
inline constexpr TChecksumAlgorithm TChecksumAlgorithm::SHA1{TAlgorithmKind::SHA1, 160};
inline constexpr TChecksumAlgorithm TChecksumAlgorithm::SHA224{TAlgorithmKind::SHA224, 224};
inline constexpr TChecksumAlgorithm TChecksumAlgorithm::SHA256{TAlgorithmKind::SHA256, 256};
inline constexpr TChecksumAlgorithm TChecksumAlgorithm::SHA384{TAlgorithmKind::SHA384, 384};
inline constexpr TChecksumAlgorithm TChecksumAlgorithm::SHA512{TAlgorithmKind::SHA512, 512};
// What b2sum writes by default.
inline constexpr TChecksumAlgorithm TChecksumAlgorithm::BLAKE2b512{TAlgorithmKind::BLAKE2b, 512};
inline constexpr TChecksumAlgorithm TChecksumAlgorithm::CRC32{TAlgorithmKind::CRC32, 32};

// Every algorithm a new list may be made with, MD5 first, in the order the program offers
// them; BLAKE2b in its default length only.
inline constexpr TChecksumAlgorithm kChecksumAlgorithms[] = {
    TChecksumAlgorithm::MD5,        TChecksumAlgorithm::SHA1,   TChecksumAlgorithm::SHA224,
    TChecksumAlgorithm::SHA256,     TChecksumAlgorithm::SHA384, TChecksumAlgorithm::SHA512,
    TChecksumAlgorithm::BLAKE2b512, TChecksumAlgorithm::CRC32,
};

// The lengths in bits that b2sum -l accepts: multiples of 8 from 8 to 512.
constexpr bool IsBLAKE2bLength(unsigned bits) {
    return bits >= 8 && bits <= 512 && bits % 8 == 0;
}

// The name users read: "MD5", "SHA-1", "SHA-256", "BLAKE2b-512", "BLAKE2b-256", "CRC-32".
std::string_view AlgorithmName(TChecksumAlgorithm algorithm);

// The digest's length in bytes; its text has twice as many hexadecimal digits.
std::size_t DigestLength(TChecksumAlgorithm algorithm);

// The algorithm whose digest text has digits hexadecimal digits, as an untagged line or a
// typed sum gives it: 32 MD5, 40 SHA-1, 56 SHA-224, 64 SHA-256, 96 SHA-384 and 128
// SHA-512; when blake2 says the list is one of b2sum's, BLAKE2b of four bits a digit, as
// b2sum -c reads them (any even count from 2 to 128). CRC-32 has no untagged form.
// Nothing for any other length.
std::optional<TChecksumAlgorithm> AlgorithmOfSumLength(std::size_t digits, bool blake2 = false);

// 128 digits without a tag are SHA-512 or BLAKE2b-512, and nothing in them says which:
// given the one read first, the other; nothing for any other algorithm.
std::optional<TChecksumAlgorithm> OtherReadingOf(TChecksumAlgorithm algorithm);

// The algorithm a name given with --algorithm means, in any letter case, as coreutils'
// cksum -a spells them ("md5", "sha1", "sha256", "blake2b", "crc32", ...), or as
// AlgorithmName writes those of kChecksumAlgorithms ("SHA-256", "BLAKE2b-512").
std::optional<TChecksumAlgorithm> AlgorithmNamed(std::string_view name);
