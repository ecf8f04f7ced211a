#pragma once
// What a list's file name says about its lines, in any letter case: "B2SUMS", "*.b2" and
// "b2sums*" are b2sum's lists, whose 128-digit sums are BLAKE2b; "*.sfv" lists hold CRC-32
// values; "SHA256SUMS", "*.sha256" and the like name their algorithm.

#include "digest/checksum_algorithm.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TListNaming {
    bool blake2 = false; // untagged sums are BLAKE2b, of four bits a hexadecimal digit
    bool sfv = false;    // lines are "NAME CRC", comments start with ';'
    // The algorithm the name speaks of; none for a name that says nothing ("CHECKSUMS").
    std::optional<TChecksumAlgorithm> algorithm;
};

// path: the list's path or bare name (bytes).
TListNaming ListNamingOf(std::string_view path);

// True for the names checksum lists usually have: "*.md5", "*.md5sum", "*.md5sums",
// "MD5SUMS", "md5sums.txt", "md5sum.txt", the same for SHA-1 and SHA-2 ("*.sha256",
// "SHA256SUMS", ...), "*.b2", "B2SUMS", "*.sfv", "CHECKSUM" and "CHECKSUMS".
bool IsChecksumListName(std::string_view path);

// The names that lists of algorithm's sums are given without an extension, as their tools'
// users give them: "SHA256SUMS" for SHA-256, "B2SUMS" for BLAKE2b-512, "MD5SUMS" for MD5, and
// "CHECKSUM" and "CHECKSUMS" for any.
std::vector<std::string> ListNamesWithoutExtension(TChecksumAlgorithm algorithm);
