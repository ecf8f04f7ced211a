#pragma once
// What a line of an MD5 file is, and where an entry keeps its sum and its name.
// An entry line: characters 1 to 32 the sum, 33 and 34 skipped (written as " *"),
// 35 to the end the file's name. Nothing is trimmed and nothing is checked.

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
