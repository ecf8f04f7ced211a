/*
 * Turns file names into terminal text in two independent ways. Result lines use the backslash
 * escaping of EscapedMD5Name; messages use shell quoting, in the plainest form that can hold the
 * name: bare, single quotes, double quotes, then a chain of quoted pieces. The character tests at
 * the top decide which form applies, and nothing is kept between calls.
 */
#include "check/shown_name.h"

#include "tasks/md5_name_escapes.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsControl(char c) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass for a control character
    // without the cast.
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 127;
}

// Characters a shell reads as themselves anywhere in a word. Bytes from 128 up are
// left alone: they are the letters of the user's language.
bool IsShellLiteral(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 128)
        return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("%+,-./:=@_^").find(c) != std::string_view::npos;
}

// $'...' text for a run of control characters.
std::string AnsiCQuoted(std::string_view run) {
    std::string text = "$'";
    for (const char c : run) {
        switch (c) {
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default: {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            text += octal;
        }
        }
    }
    return text + "'";
}

} // namespace

std::string ResultLineName(std::string_view name) {
    return EscapedMD5Name(name);
}

std::string MessageName(std::string_view name) {
    // all_of is true of an empty range, so the empty name is kept out here and comes out as ''
    // below instead of vanishing from the message.
    if (!name.empty() && std::all_of(name.begin(), name.end(), IsShellLiteral))
        return std::string(name);
    const bool hasControl = std::any_of(name.begin(), name.end(), IsControl);
    const bool hasQuote = name.find('\'') != std::string_view::npos;
    if (!hasControl && !hasQuote)
        return "'" + std::string(name) + "'";
    // A shell still acts on these four characters inside double quotes, so it's.txt can be written
    // "it's.txt", but it's $5 needs the pieced form.
    if (!hasControl && name.find_first_of("\"$`\\") == std::string_view::npos)
        return "\"" + std::string(name) + "\"";
    // Single-quoted pieces, with each quote as \' and each run of control characters
    // as $'...' between them.
    std::string quoted;
    // True while a single-quoted piece still lacks its closing quote. The name a'b followed by LF
    // becomes 'a'\''b'$'\n'.
    bool open = false;
    for (std::size_t k = 0; k < name.size();) {
        if (IsControl(name[k]) || name[k] == '\'') {
            if (open)
                quoted += "'";
            open = false;
            if (name[k] == '\'') {
                quoted += "\\'";
                ++k;
                continue;
            }
            // The whole run is taken at once, so CR LF gives one $'\r\n' and not two pieces.
            std::size_t end = k;
            while (end < name.size() && IsControl(name[end]))
                ++end;
            quoted += AnsiCQuoted(name.substr(k, end - k));
            k = end;
            continue;
        }
        if (!open)
            quoted += "'";
        open = true;
        quoted += name[k++];
    }
    if (open)
        quoted += "'";
    return quoted;
}
