/*
 * Undoes name escapes in one pass, giving up at the first malformed one it meets.
 */
#include "tasks/md5_name_escapes.h"

std::optional<std::string> UnescapeMD5Name(std::string_view escaped, std::size_t most) {
    std::string name;
    // Each pass adds one byte, so name never exceeds most; with most 1, a\x gives "a" before the
    // bad escape is seen.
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
