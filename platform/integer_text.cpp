/*
 * Parses by the first character: "$" leads to the hexadecimal reader, anything else to the decimal
 * one. Both return nothing for text they cannot read, and TextToInt and TextToIntDef turn that
 * into an exception or a default.
 */
#include "platform/integer_text.h"

#include "platform/convert_error.h"

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> HexToInt(std::string_view digits) {
    // Eight digits fill the 32 bits; a ninth would push the first one out of pattern unnoticed.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (const char c : digits) {
        const int value = HexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        pattern = pattern << 4 | static_cast<std::uint32_t>(value);
    }
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> DecimalToInt(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign alone is no number.
    if (text.empty())
        return std::nullopt;
    // Accumulated as a magnitude so that -2147483648 fits.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so magnitude never gets beyond about ten times limit and
        // cannot overflow 64 bits, however long the text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

std::optional<std::int32_t> TryTextToInt(std::string_view text) {
    if (!text.empty() && text.front() == '$')
        return HexToInt(text.substr(1));
    return DecimalToInt(text);
}

std::int32_t TextToInt(const std::string& text) {
    const std::optional<std::int32_t> value = TryTextToInt(text);
    if (!value)
        throw EConvertError(text);
    return *value;
}

std::int32_t TextToIntDef(std::string_view text, std::int32_t defaultValue) {
    return TryTextToInt(text).value_or(defaultValue);
}
