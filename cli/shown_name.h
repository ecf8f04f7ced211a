#pragma once
// How names appear in the terminal mode's output, as `md5sum -c` users read them.

#include <string>
#include <string_view>

// A name on an entry's result line: unchanged, or, when it holds a backslash, CR or LF,
// a backslash followed by the name with "\\", "\r" and "\n" for those characters, so
// that every result stays one line and reads back unambiguously. A name holding a NUL
// byte ends there, as md5sum shows it.
std::string ResultLineName(std::string_view name);

// A name inside a message on standard error, quoted as md5sum quotes it: unchanged when
// it holds only characters that a shell takes literally, otherwise quoted the way a shell
// would read it back, with what a terminal would not show as a character (controls, C1
// controls, bytes that are not UTF-8) written as $'\n', $'\302\233' and the like. A name
// holding a NUL byte ends there.
std::string MessageName(std::string_view name);

// Follows a name that is held cut short: it was too long for any path.
constexpr const char* kCutNameMark = "\u2026";
