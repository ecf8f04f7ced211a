/*
 * Cuts list lines by character position alone and returns views into the caller's line, which must
 * outlive them.
 */
#include "checksum_list/column_line.h"

#include <algorithm>

namespace {

constexpr std::size_t kSumLength = 32;
constexpr std::size_t kNameStart = 34; // zero-based: character 35

} // namespace

TColumnLineKind ClassifyColumnLine(std::string_view line) {
    // Only the very first character counts, so an indented ';' makes an entry.
    if (line.starts_with(';') || line.starts_with('#'))
        return TColumnLineKind::Comment;
    const bool blank = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) <= 32; });
    return blank ? TColumnLineKind::Blank : TColumnLineKind::Entry;
}

std::string_view ListedSum(std::string_view line) {
    return line.substr(0, kSumLength);
}

std::string_view ListedName(std::string_view line) {
    // The length is tested first because substr throws when its start lies past the end.
    return line.size() > kNameStart ? line.substr(kNameStart) : std::string_view();
}

std::string_view NameAfterSum(std::string_view line, std::size_t sumLength) {
    const auto isSeparator = [&](std::size_t at, std::string_view characters) {
        return at < line.size() && characters.find(line[at]) != std::string_view::npos;
    };
    // With a 32-digit sum, "SUM abc.iso" has a blank at 32 and 'a' at 33, so the name starts at
    // 33; in "SUM *abc.iso" the '*' at 33 moves it to 34.
    const bool oneSeparator = isSeparator(sumLength, " \t") && line.size() > sumLength + 1 &&
                              !isSeparator(sumLength + 1, " *");
    const std::size_t start = sumLength + (oneSeparator ? 1 : 2);
    return line.size() > start ? line.substr(start) : std::string_view();
}
