#pragma once
// Lines of SFV lists ("*.sfv"): the file's name, a blank and its CRC-32 as 8 hexadecimal
// digits. Names may hold blanks: the CRC is what follows the last one.

#include <optional>
#include <string_view>

struct TSfvLine {
    std::string_view name; // blanks and tabs before the CRC are not part of it
    std::string_view crc;
};

std::optional<TSfvLine> ReadSfvLine(std::string_view line);
