#include "checksum_list/sum_text.h"

#include "platform/ascii_case.h"

#include <algorithm>

namespace {

bool IsHexDigit(char c) {
    const char lower = AsciiLower(c);
    return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f');
}

} // namespace

bool SameSumText(std::string_view digestText, std::string_view sum) {
    return SameAsciiTextIgnoringCase(digestText, sum);
}

bool SameSumText(const std::uint8_t* digest, std::size_t length, std::string_view sum) {
    static constexpr char kDigits[] = "0123456789abcdef";
    if (sum.size() != 2 * length)
        return false;
    for (std::size_t k = 0; k < length; ++k)
        if (AsciiLower(sum[2 * k]) != kDigits[digest[k] / 16] ||
            AsciiLower(sum[2 * k + 1]) != kDigits[digest[k] % 16])
            return false;
    return true;
}

bool IsMD5SumText(std::string_view text) {
    return IsSumText(text, 32);
}

bool IsSumText(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::ranges::all_of(text, IsHexDigit);
}

std::size_t LeadingHexDigits(std::string_view text) {
    const auto end = std::ranges::find_if_not(text, IsHexDigit);
    return static_cast<std::size_t>(end - text.begin());
}
