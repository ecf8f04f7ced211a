#pragma once
// The published sum of a download, found in the checksum lists that sit beside it:
// "<file>.sha512", "<file>.sha256", "<file>.sha1", "<file>.md5", "<file>.b2", and the lists
// "SHA512SUMS", "SHA256SUMS", "SHA1SUMS", "MD5SUMS", "B2SUMS", "CHECKSUM", "CHECKSUMS",
// "*.sha256" and "*.md5" (names in any letter case) that hold a line for the file's bare
// name. Only regular files are read, and of each only the first kListHeadBytes, so a
// FIFO, a folder or a huge file put there holds nobody up.

#include "digest/checksum_algorithm.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TListedSum {
    TChecksumAlgorithm algorithm;
    std::string digits;   // as listed, either case
    std::string listName; // the bare name of the list that holds it

    bool operator==(const TListedSum&) const = default;
};

inline constexpr std::uint64_t kListHeadBytes = 1024 * 1024;

// The strongest sum that the lists beside filePath give for it (the first list in the
// order above when several give one of the same strength); nothing when none does.
std::optional<TListedSum> SumBesideFile(const std::string& filePath);

// The strongest sum that the list at listPath gives for a file named bareName ("x.iso"
// or "./x.iso" in the list); nothing when it gives none or cannot be read.
std::optional<TListedSum> SumListedFor(const std::string& listPath, std::string_view bareName);
