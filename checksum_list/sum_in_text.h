#pragma once
// One sum in a text as people copy it from a web page or a checksum list: the digits alone
// with blanks or line breaks around them, or a whole checksum line ("SUM  name",
// "SHA256 (name) = SUM").

#include "digest/checksum_algorithm.h"

#include <optional>
#include <string>
#include <string_view>

struct TSumInText {
    TChecksumAlgorithm algorithm;
    std::string digits; // as written, either case
};

// Nothing when the text holds no sum, more than one line, or digits of no known length
// (32 MD5, 40 SHA-1, 56 SHA-224, 64 SHA-256, 96 SHA-384, 128 SHA-512).
std::optional<TSumInText> SumInText(std::string_view text);
