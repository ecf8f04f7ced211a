#pragma once
// Whole numbers written as text: an optional sign and decimal digits within the signed
// 32-bit range, or "$" and one to eight hexadecimal digits read as a 32-bit
// two's-complement pattern ("$FFFFFFFF" is -1). Nothing else, not even a blank.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::optional<std::int32_t> TryTextToInt(std::string_view text);

// Throws EConvertError naming the text when it is no such number.
std::int32_t TextToInt(const std::string& text);

// Gives defaultValue when the text is no such number.
std::int32_t TextToIntDef(std::string_view text, std::int32_t defaultValue);
