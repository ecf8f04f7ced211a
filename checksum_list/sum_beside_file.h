#pragma once
// The published sum of a download, found in the checksum lists that sit beside it:
// its own lists, named exactly as the download followed by ".sha512", ".sha256", ".sha1",
// ".md5" or ".b2" (the extension in any letter case); the folder's lists "SHA512SUMS",
// "SHA256SUMS", "SHA1SUMS", "MD5SUMS", "B2SUMS" (also with ".txt"), "CHECKSUM" and
// "CHECKSUMS" in any letter case; then any "*.sha256" and "*.md5". A list gives a sum for
// the lines that name the download exactly ("x.iso" or "./x.iso"), and the download's own
// lists also for a sum alone on its line. Only regular files are read, at most
// kMostListsRead of them and of each only the first kListHeadBytes, so a FIFO, a folder,
// a huge file or a crowd of lists put there holds nobody up for long.

#include "digest/checksum_algorithm.h"

#include <cstddef>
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

// The sum offered for a download, and a sum beside it that may contradict it.
struct TSumBesideFile {
    // The strongest sum of the most specific lists that give one: the download's own
    // lists, else the folder's, else any other; the first read of equally strong ones.
    std::optional<TListedSum> offered;
    // The first sum read that the offered one does not settle: of the same algorithm with
    // other digits, or of a stronger algorithm from a less specific list.
    std::optional<TListedSum> disagreeing;

    bool operator==(const TSumBesideFile&) const = default;
};

inline constexpr std::uint64_t kListHeadBytes = 1024 * 1024;
inline constexpr std::size_t kMostListsRead = 32;

TSumBesideFile SumBesideFile(const std::string& filePath);

// The strongest sum that the list at listPath gives for a file named bareName ("x.iso"
// or "./x.iso" in the list); nothing when it gives none or cannot be read.
std::optional<TListedSum> SumListedFor(const std::string& listPath, std::string_view bareName);
