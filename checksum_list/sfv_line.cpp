/*
 * Splits a line from its end, which lets the name hold blanks without any quoting.
 */
#include "checksum_list/sfv_line.h"

#include "checksum_list/sum_text.h"

std::optional<TSfvLine> ReadSfvLine(std::string_view line) {
    const std::size_t blank = line.find_last_of(" \t");
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::string_view crc = line.substr(blank + 1);
    // In "a b.txt  1234ABCD" blank is 8 and nameEnd 6; npos means no name.
    const std::size_t nameEnd = line.find_last_not_of(" \t", blank);
    if (!IsSumText(crc, 8) || nameEnd == std::string_view::npos)
        return std::nullopt;
    return TSfvLine{line.substr(0, nameEnd + 1), crc};
}
