#pragma once
// What one line of an MD5 file says, in every form that checksum tools write: the
// program's own columns (32-digit sum, two characters, name), tagged lines ("MD5 (NAME) =
// SUM", "MD5(NAME)= SUM"), and either of them behind a leading backslash, which marks an
// escaped name. Every form but the columns begins with characters that are never part of
// a sum, so a line that verifies in columns reads exactly as it always has.

#include "tasks/md5_file_reader.h"

#include <string>

enum class TMD5ListLineKind {
    Comment,    // the first character is ';' or '#'
    Blank,      // empty, or only characters with codes 0 to 32
    Entry,      // a sum of 32 hexadecimal digits and a name
    NotMD5Line, // any other line: an entry that fails, with no file to look at
};

struct TMD5ListEntry {
    TMD5ListLineKind kind = TMD5ListLineKind::Blank;
    // Entry: the 32 digits. NotMD5Line: characters 1 to 32 of the line, as written.
    std::string sum;
    // Entry: the file's name, escapes undone. NotMD5Line: characters 35 to the end of the
    // line, as written.
    std::string name;
    // The name is longer than any path, so it names no file; name holds its start only,
    // at most PATH_MAX - 1 bytes, cut before a character.
    bool nameTooLong = false;
};

// Reads a line as the verification takes it. Only Entry and NotMD5Line have a sum and a
// name.
TMD5ListEntry ReadMD5ListEntry(const TMD5KeptLine& line);
