#pragma once
// Letter case of ASCII text, the same under every locale: only "A" to "Z" and "a" to
// "z" fold onto each other, every other byte stays as it is.

#include <string_view>

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when a and b hold the same text without regard to ASCII letter case.
constexpr bool SameAsciiTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (AsciiLower(a[k]) != AsciiLower(b[k]))
            return false;
    return true;
}

// True when text begins with prefix without regard to ASCII letter case.
constexpr bool StartsWithAsciiIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           SameAsciiTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}
