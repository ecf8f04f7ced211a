// The input is a "Release" value. It goes through the conversions the program runs on
// it (the running release, and the update file's value with its "0x" form), and every
// result is checked against std::from_chars: a sign and decimal digits within the signed
// 32-bit range, or "$" and one to eight hexadecimal digits as a 32-bit pattern.
#include "platform/convert_error.h"
#include "platform/ini_file.h"
#include "platform/integer_text.h"
#include "require.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int32_t> Expected(std::string_view text) {
    if (!text.empty() && text.front() == '$') {
        const std::string_view digits = text.substr(1);
        if (digits.empty() || digits.size() > 8 ||
            digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
            return std::nullopt;
        std::uint32_t pattern = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
        return static_cast<std::int32_t>(pattern);
    }
    // from_chars takes a "-" but no "+".
    std::string_view digits = text;
    const bool plus = !digits.empty() && digits.front() == '+';
    if (plus)
        digits.remove_prefix(1);
    if (digits.empty() || (plus && digits.front() == '-'))
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(data, data + size);
    const std::optional<std::int32_t> expected = Expected(text);
    Require(TryTextToInt(text) == expected);
    Require(TextToIntDef(text, 0) == expected.value_or(0));
    try {
        Require(TextToInt(text) == *expected);
    } catch (const EConvertError&) {
        Require(!expected);
    }

    // The same value in an update file; a line end inside it would start another line.
    if (text.find_first_of("\r\n") == std::string::npos) {
        const TIniFile ini("[MKSUMW.exe]\r\nRelease=" + text + "\r\n");
        ini.ReadInteger("MKSUMW.exe", "Release", 0);
    }
    return 0;
}
