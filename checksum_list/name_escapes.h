#pragma once
// Names that md5sum escapes: it writes a name holding a backslash, a line feed or a
// carriage return with a backslash before the whole line, and in the name "\\" for a
// backslash, "\n" for a line feed and "\r" for a carriage return.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The name as md5sum writes it on a line: unchanged, or, when it holds a backslash, CR or
// LF, a backslash followed by the name with "\\", "\r" and "\n" for those characters, so
// that the line stays one line and reads back unambiguously.
std::string EscapedName(std::string_view name);

// The name with its escapes undone, up to most bytes of the result; what follows those
// is not looked at. Nothing when a backslash before them stands before any other
// character or ends the name.
std::optional<std::string> UnescapeName(std::string_view escaped, std::size_t most);
