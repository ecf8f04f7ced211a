#pragma once
// Tagged lines, as BSD's md5 and "md5sum --tag" write them, "MD5 (NAME) = SUM", and as
// "openssl md5" does, "MD5(NAME)= SUM".

#include <optional>
#include <string_view>

struct TTaggedMD5Line {
    std::string_view sum;  // 32 hexadecimal digits, either case
    std::string_view name; // everything between the opening bracket and ") = " or ")= "
};

// The parts of a tagged line: the tag is "MD5" exactly, and the sum ends the line, so a
// name may hold ") = " itself. Nothing when line is not a tagged MD5 line.
std::optional<TTaggedMD5Line> ReadTaggedMD5Line(std::string_view line);
