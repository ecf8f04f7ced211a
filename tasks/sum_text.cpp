#include "tasks/sum_text.h"

#include <algorithm>

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameSumText(std::string_view digestText, std::string_view sum) {
    return std::ranges::equal(digestText, sum,
                              [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}
