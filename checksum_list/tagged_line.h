#pragma once
// Tagged lines, as BSD's tools and "sha256sum --tag" write them, "SHA256 (NAME) = SUM",
// and as OpenSSL does, "SHA256(NAME)= SUM" or "SHA2-256(NAME)= SUM". The tags: MD5, SHA1,
// SHA224, SHA256, SHA384, SHA512 (and OpenSSL's SHA2-224 to SHA2-512), BLAKE2b (512 bits),
// BLAKE2b-N for every length b2sum -l writes (8 to 512 bits), and OpenSSL's BLAKE2B-512.

#include "digest/checksum_algorithm.h"

#include <optional>
#include <string_view>

// The algorithm a line's tag names and the tag's length, when line starts with a tag.
struct TLineTag {
    TChecksumAlgorithm algorithm;
    std::size_t length;
};
std::optional<TLineTag> LineTagOf(std::string_view line);

struct TTaggedLine {
    TChecksumAlgorithm algorithm;
    std::string_view sum;  // as many hexadecimal digits as the algorithm gives, either case
    std::string_view name; // everything between the opening bracket and ") = " or ")= "
};

// The parts of a tagged line: the sum ends the line and has the tag's length, so a name
// may hold ") = " itself. "TAG (" goes with ") = " and "TAG(" with ")= ", as the tools
// write them; MD5 lines take either. Nothing when line is no tagged line.
std::optional<TTaggedLine> ReadTaggedLine(std::string_view line);
