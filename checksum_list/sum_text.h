#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// True when a typed or listed sum is the text of a digest without regard to letter
// case, so "A" to "F" match "a" to "f". Digest texts are plain ASCII, and no other
// character folds onto an ASCII letter, so ASCII case folding decides for any locale.
bool SameSumText(std::string_view digestText, std::string_view sum);

// The same for the digest's bytes, without writing their text out: for results by the
// million.
bool SameSumText(const std::uint8_t* digest, std::size_t length, std::string_view sum);

// True when text is an MD5 sum as lists write it: 32 hexadecimal digits, in either case.
bool IsMD5SumText(std::string_view text);

// True when text is digits hexadecimal digits, in either case.
bool IsSumText(std::string_view text, std::size_t digits);

// How many hexadecimal digits text starts with.
std::size_t LeadingHexDigits(std::string_view text);
