#pragma once
// Checksum lines read the way coreutils' md5sum, sha256sum and b2sum read them with
// --check, for the terminal mode, whose users expect those tools' results:
// - blanks and tabs may stand before a line, and a backslash (an escaped name) after them;
// - tagged: "TAG (NAME) = SUM", the blank after the tag optional, any blanks and tabs
//   around "=", the name ending at the last ")";
// - untagged: the sum, one blank or tab, then, when a blank or "*" follows, that character
//   and the name, or else the name at once ("SUM name"). Lists are read either way for
//   the whole run, as those tools do: once a list was read one way, lines of the other
//   are not checksum lines.

#include "digest/checksum_algorithm.h"

#include <optional>
#include <string_view>

struct TCoreutilsLine {
    TChecksumAlgorithm algorithm;
    std::string_view sum;
    std::string_view name; // escapes still in it when escaped
    bool escaped = false;
    // Untagged 128 digits: the other algorithm they may be of, tried when the file does not
    // match the first.
    std::optional<TChecksumAlgorithm> otherAlgorithm;
};

class TCoreutilsLines {
public:
    // Nothing when line is no checksum line: blake2 says whether untagged sums are BLAKE2b
    // (of four bits a digit); only, when given, is the one algorithm taken (BLAKE2b of any
    // length for BLAKE2b).
    std::optional<TCoreutilsLine> Read(std::string_view line, bool blake2,
                                       std::optional<TChecksumAlgorithm> only);

private:
    enum class TNameStart { Unknown, AfterTypeCharacter, AtOnce };
    TNameStart nameStart_ = TNameStart::Unknown;
};
