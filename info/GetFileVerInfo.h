#pragma once
// Text values from the version block of an executable file, read by index.

#include <cstdint>
#include <string>
#include <vector>

// The eleven keys; a string's index is its key's position here.
extern const char* const VersionKeys[11];

// Appends one string per key found, in table order; keeps what the list held.
void ReadVersionStrings(const std::string& fileName, std::vector<std::string>& list);

// Sets value to the string of the key at index (0..10) when found; else leaves it.
void ReadVersionString(const std::string& fileName, std::uint8_t index, std::string& value);
