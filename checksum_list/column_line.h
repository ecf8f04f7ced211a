#pragma once
// What a line of an MD5 file is, and where an entry keeps its sum and its name.
// An entry line: characters 1 to 32 the sum, 33 and 34 skipped (written as " *"),
// 35 to the end the file's name; a checksum line with a single blank or tab after its
// sum has its name from character 34 (NameAfterSum). Nothing is trimmed and nothing is
// checked.

#include <string>
#include <string_view>

enum class TColumnLineKind {
    Comment, // the first character is ';' or '#' (scripts start their lists with "# ...")
    Blank,   // empty, or only characters with codes 0 to 32
    Entry,   // every other line
};

TColumnLineKind ClassifyColumnLine(std::string_view line);

// Characters 1 to 32 of an entry line (fewer when the line is shorter).
std::string_view ListedSum(std::string_view line);

// Characters 35 to the end of an entry line (empty when the line is shorter).
std::string_view ListedName(std::string_view line);

// The name of a checksum line whose sum fills its first sumLength characters: from two
// characters after the sum (" *", two blanks), or from one when a single blank or tab
// stands between the sum and the name ("SUM abc.iso" names abc.iso, as md5sum -c reads
// it, never bc.iso). Empty when the line ends before.
std::string_view NameAfterSum(std::string_view line, std::size_t sumLength);
