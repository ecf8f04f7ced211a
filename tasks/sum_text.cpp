#include "tasks/sum_text.h"

#include <algorithm>

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHexDigit(char c) {
    const char lower = AsciiLower(c);
    return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f');
}

} // namespace

bool SameSumText(std::string_view digestText, std::string_view sum) {
    return std::ranges::equal(digestText, sum,
                              [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

bool IsMD5SumText(std::string_view text) {
    return text.size() == 32 && std::ranges::all_of(text, IsHexDigit);
}
