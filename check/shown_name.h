#pragma once
// How names appear in the terminal mode's output, as `md5sum -c` users read them.

#include <string>
#include <string_view>

// A name on an entry's result line: unchanged, or, when it holds a backslash, CR or LF,
// a backslash followed by the name with "\\", "\r" and "\n" for those characters, so
// that every result stays one line and reads back unambiguously.
std::string ResultLineName(std::string_view name);

// A name inside a message on standard error: unchanged when it holds only characters
// that a shell takes literally, otherwise quoted the way a shell would read it back,
// with control characters written as $'\n' and the like.
std::string MessageName(std::string_view name);
