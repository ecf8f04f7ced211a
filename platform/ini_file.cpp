/*
 * Answers each question by scanning the stored text afresh from its start; no index is built. Find
 * does the scanning and returns a view into text_, and the public readers turn that view into a
 * copy, a number or a yes or no. Such a view holds only while text_ is unchanged, which is why it
 * stays inside the class.
 */
#include "platform/ini_file.h"

#include "platform/ascii_case.h"
#include "platform/integer_text.h"

namespace {

// The profile reader's buffer holds 2048 bytes with the terminating zero.
constexpr std::size_t kMaxValueLength = 2047;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The two marks must be the same character; a lone or mismatched one stays part of the value.
std::string_view WithoutEnclosingQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The name of a section line, or nothing when the line opens no section.
std::optional<std::string_view> SectionName(std::string_view line) {
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // In "[ab]" close is 3, so close - 1 gives the two characters of the name. Whatever follows
    // the bracket is ignored.
    return Trimmed(line.substr(1, close - 1));
}

// Takes the next line off text: lines end with CR LF, LF or CR alone.
std::string_view NextLine(std::string_view& text) {
    // Without a line end, end is npos and substr gives all that is left. Removing at least one
    // character each time is what lets the loop in Find finish.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos)
        text = std::string_view();
    else
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    return line;
}

} // namespace

std::optional<std::string_view> TIniFile::Find(std::string_view section,
                                               std::string_view key) const {
    bool inSection = false;
    std::string_view rest = text_;
    // Editors on Windows may put a UTF-8 byte-order mark before the first line.
    if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        rest.remove_prefix(kByteOrderMark.size());
    while (!rest.empty()) {
        const std::string_view line = Trimmed(NextLine(rest));
        if (line.empty() || line.front() == ';')
            continue;
        // Tested before the search for "=", so "[a=b]" opens a section; "[a" without its closing
        // bracket goes on and may still be a key line.
        if (const std::optional<std::string_view> name = SectionName(line)) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = SameAsciiTextIgnoringCase(*name, section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        if (SameAsciiTextIgnoringCase(Trimmed(line.substr(0, equals)), key)) {
            // Blanks are trimmed before the quotation marks go, so those inside them survive: key
            // = " a " keeps both blanks around the a.
            const std::string_view value = WithoutEnclosingQuotes(Trimmed(line.substr(equals + 1)));
            return value.substr(0, kMaxValueLength);
        }
    }
    return std::nullopt;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Find(section, key).has_value();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& defaultValue) const {
    const std::optional<std::string_view> value = Find(section, key);
    // A key that is present with an empty value gives the empty text, not defaultValue.
    return value ? std::string(*value) : defaultValue;
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    std::string text = ReadString(section, key, std::string());
    // "0x1F" becomes "$1F" and reads as 31. "-0x1F" does not begin with "0x", stays as it is and
    // gives defaultValue.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, "$");
    return TextToIntDef(text, defaultValue);
}
