/*
 * Converts names to and from md5sum's one-line form. The backslash that EscapedName puts in front
 * marks the line and is no part of the name, so it has to be taken off before UnescapeName, which
 * would read it as the start of a pair.
 */
#include "checksum_list/name_escapes.h"

#include <algorithm>

std::string EscapedName(std::string_view name) {
    const auto needsEscape = [](char c) { return c == '\\' || c == '\n' || c == '\r'; };
    if (std::none_of(name.begin(), name.end(), needsEscape))
        return std::string(name);
    std::string escaped = "\\";
    for (const char c : name) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::optional<std::string> UnescapeName(std::string_view escaped, std::size_t most) {
    std::string name;
    // With most at 2, a\nb\x gives "a" and a line feed, and the broken \x is never reached.
    for (std::size_t at = 0; at < escaped.size() && name.size() < most; ++at) {
        if (escaped[at] != '\\') {
            name += escaped[at];
            continue;
        }
        if (++at == escaped.size())
            return std::nullopt;
        switch (escaped[at]) {
        case '\\':
            name += '\\';
            break;
        case 'n':
            name += '\n';
            break;
        case 'r':
            name += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return name;
}
