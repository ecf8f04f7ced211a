#pragma once
// One entry line of a checksum list as the program writes it: the sum's lower-case
// hexadecimal digits, a blank, an asterisk and the file's name, the form md5sum and
// sha256sum write with "*". Names are bytes, exactly as the file system gives them.

#include <string>
#include <string_view>

// The line without its line end.
std::string EntryLine(std::string_view sum, std::string_view name);

// False when the name holds CR, LF or Ctrl-Z: written into a line it would split
// the line or end the file early when the file is read back.
bool FitsInListLine(std::string_view name);
