/*
 * Joins all lines in memory first, so that WriteFileAtomically gets the list whole.
 */
#include "checksum_list/list_writer.h"

#include "platform/atomic_file_write.h"

std::string ListFileText(const std::vector<std::string>& lines) {
    // The 2 is for CR LF: lines of 3 and 5 bytes need 12.
    std::size_t length = 0;
    for (const std::string& line : lines)
        length += line.size() + 2;
    std::string text;
    text.reserve(length);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void WriteListFile(const std::string& path, const std::vector<std::string>& lines) {
    WriteFileAtomically(path, ListFileText(lines));
}
