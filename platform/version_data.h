#pragma once
// Version data of executable files: a block of values, each filed under a path such as
// "StringFileInfo\040904E4\ProductName", with the three operations the version strings
// need: the size of a file's block, a copy of it, and the query of one value by path.
//
// The running program's own block is built into the program; other files have none.
// Tests hand other blocks to the same operations through VersionData::Source.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One value of a block; value holds its bytes exactly (text carries its terminating zero).
struct TVersionEntry {
    std::string path; // path elements separated by "\"
    std::string value;
};

// A zero-terminated text value.
TVersionEntry VersionText(std::string path, const std::string& text);
// The translation list with one pair, language and code page ("VarFileInfo\Translation").
TVersionEntry VersionTranslation(std::uint16_t language, std::uint16_t codePage);

// Lays entries out as a block that the operations below understand.
std::vector<char> MakeVersionBlock(const std::vector<TVersionEntry>& entries);

// The block the program carries (program_version_block.cpp).
const std::vector<char>& ProgramVersionBlock();

namespace VersionData {

// A file's block, empty when the file has none or cannot be read.
extern std::function<std::vector<char>(const std::string& fileName)> Source;

// Puts back the real source: the program's own block for the running executable,
// nothing for every other file.
void Reset();

} // namespace VersionData

// Size in bytes of the file's version data; 0 when it has none or cannot be read.
std::uint32_t GetFileVersionInfoSize(const std::string& fileName);

// Copies the file's version data into block, which holds size bytes. Returns false and
// leaves block untouched when there is none or it does not fit.
bool GetFileVersionInfo(const std::string& fileName, std::uint32_t size, void* block);

// Finds the value filed under path in a block from GetFileVersionInfo. Path elements
// match without regard to letter case. On success value points into the block at the
// value's bytes and length gives their number; a text value ends with a zero byte, and
// every block ends with one, so reading text up to its zero never leaves the block.
// A block of zero bytes holds nothing.
bool VerQueryValue(const void* block, const std::string& path, const char** value,
                   std::uint32_t* length);
