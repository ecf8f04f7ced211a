#pragma once
// Reads values out of INI text (as downloaded; nothing in it is interpreted beyond
// these rules):
// - lines end with CR LF, LF or CR alone; a UTF-8 byte-order mark before the first
//   line is skipped;
// - "[name]" opens a section; section and key names match without regard to letter
//   case (ASCII), with surrounding blanks ignored;
// - "key=value" gives a value: the text after the first "=", blanks trimmed, one pair
//   of enclosing single or double quotation marks removed, cut to 2047 characters;
// - lines beginning with ";" are comments, lines without "=" are ignored;
// - the first section of a name and the first key of a name in it count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TIniFile {
public:
    explicit TIniFile(std::string text) : text_(std::move(text)) {}

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // A value beginning with "0x" or "0X" (and longer than that) is read as "$" and
    // hexadecimal digits; a value that is no whole number gives defaultValue.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // True when the section holds the key, whatever its value.
    bool ValueExists(std::string_view section, std::string_view key) const;

private:
    // The value of key in section, nothing when the section does not hold it.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    std::string text_;
};
