#pragma once
// How the terminal mode takes a line of a list that the list reader has read: as
// `md5sum -c` counts lines, a line whose sum is no MD5 sum is improperly formatted
// rather than a file that failed.

#include <string>
#include <string_view>

enum class TCheckLineKind {
    Ignored,  // comment or blank
    Improper, // not an MD5 line
    Entry,    // a sum of 32 hexadecimal digits and a name
};

struct TCheckLine {
    TCheckLineKind kind = TCheckLineKind::Ignored;
    std::string sum;  // Entry: the listed sum
    std::string name; // Entry: the listed name, as the file system knows it
};

TCheckLine ReadCheckLine(std::string_view line);
