#pragma once

#include <string_view>

// True when a typed or listed MD5 sum is the text of a digest without regard to letter
// case, so "A" to "F" match "a" to "f". Digest texts are plain ASCII, and no other
// character folds onto an ASCII letter, so ASCII case folding decides for any locale.
bool SameSumText(std::string_view digestText, std::string_view sum);

// True when text is an MD5 sum as lists write it: 32 hexadecimal digits, in either case.
bool IsMD5SumText(std::string_view text);
