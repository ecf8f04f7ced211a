/*
 * Checks and compares sums as ASCII text, without decoding them to bytes.
 */
#include "tasks/sum_text.h"

#include "platform/ascii_case.h"

#include <algorithm>

namespace {

bool IsHexDigit(char c) {
    // Folding first lets one range cover both cases: 'F' becomes 'f'.
    const char lower = AsciiLower(c);
    return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f');
}

} // namespace

bool SameSumText(std::string_view digestText, std::string_view sum) {
    return SameAsciiTextIgnoringCase(digestText, sum);
}

bool IsMD5SumText(std::string_view text) {
    return text.size() == 32 && std::ranges::all_of(text, IsHexDigit);
}
