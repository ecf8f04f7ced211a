/*
 * Recognises and compares hexadecimal sums. The tests of single characters and the comparison with
 * a digest's bytes share one table, in which 16 marks a byte that is no digit.
 */
#include "checksum_list/sum_text.h"

#include "platform/ascii_case.h"

#include <algorithm>
#include <array>

namespace {

// The value of each hexadecimal digit, either case; 16 for any other byte. Looked up
// rather than worked out: every line of a list is scanned for its sum.
constexpr auto kDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const char lower = AsciiLower(static_cast<char>(c));
        values[c] = c >= '0' && c <= '9'           ? c - '0'
                    : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10
                                                   : 16;
    }
    return values;
}();

unsigned DigitValue(char c) {
    // char may be signed: without the cast a byte such as 0xE9 would give a negative index.
    return kDigitValues[static_cast<unsigned char>(c)];
}

bool IsHexDigit(char c) {
    return DigitValue(c) < 16;
}

} // namespace

bool SameSumText(std::string_view digestText, std::string_view sum) {
    return SameAsciiTextIgnoringCase(digestText, sum);
}

bool SameSumText(const std::uint8_t* digest, std::size_t length, std::string_view sum) {
    // The loop reads two characters for each digest byte and relies on this length.
    if (sum.size() != 2 * length)
        return false;
    for (std::size_t k = 0; k < length; ++k) {
        const unsigned high = DigitValue(sum[2 * k]);
        const unsigned low = DigitValue(sum[2 * k + 1]);
        // Without the range tests "0g" would give 0 << 4 | 16 = 16 and match the byte 0x10.
        if (high > 15 || low > 15 || (high << 4 | low) != digest[k])
            return false;
    }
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
    // Equals text.size() when every character is a digit, and is 0 for an empty text.
    return static_cast<std::size_t>(end - text.begin());
}
