#pragma once
// Names that md5sum escapes: it writes a name holding a backslash, a line feed or a
// carriage return with a backslash before the whole line, and in the name "\\" for a
// backslash, "\n" for a line feed and "\r" for a carriage return.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The name with its escapes undone, up to most bytes of the result; what follows those
// is not looked at. Nothing when a backslash before them stands before any other
// character or ends the name.
std::optional<std::string> UnescapeMD5Name(std::string_view escaped, std::size_t most);
