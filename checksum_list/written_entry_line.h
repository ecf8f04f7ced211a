#pragma once
// One entry line of an MD5 file as the program writes it: the digest's 32 lower-case
// hexadecimal digits, a blank, an asterisk and the file's name. Names are bytes,
// exactly as the file system gives them.

#include "digest/md5_2.h"

#include <string>
#include <string_view>

// The line without its line end.
std::string MD5EntryLine(const TFileDigest& digest, std::string_view name);
// The same for a sum of any algorithm, as its text, the form sha256sum writes with "*".
std::string EntryLine(std::string_view sum, std::string_view name);

// False when the name holds CR, LF or Ctrl-Z: written into a line it would split
// the line or end the file early when the file is read back.
bool FitsInMD5Line(std::string_view name);
