/*
 * Joins sum and name byte for byte, escaping nothing, hence the separate test of names.
 */
#include "checksum_list/written_entry_line.h"

std::string EntryLine(std::string_view sum, std::string_view name) {
    std::string line(sum);
    line += " *";
    line += name;
    return line;
}

bool FitsInListLine(std::string_view name) {
    return name.find_first_of("\r\n\x1A") == std::string_view::npos;
}
