#pragma once
// Bytes that are no text: every byte value, NULs and high bytes included, in no order,
// the same in every run.

#include <cstddef>
#include <random>
#include <string>

inline std::string BinaryBytes(std::size_t count) {
    std::mt19937 random(1);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}
