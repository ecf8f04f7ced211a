#include "info/GetFileVerInfo.h"

#include "platform/version_data.h"

#include <optional>

const char* const VersionKeys[11] = {
    "CompanyName",    "FileDescription", "FileVersion",      "InternalName",
    "LegalCopyright", "LegalTradeMarks", "OriginalFilename", "ProductName",
    "ProductVersion", "Comments",        "Release",
};

namespace {

// Strings are read from this table only; the block's own translation list is not consulted.
const char kStringTable[] = "StringFileInfo\\040904E4\\";

// The file's version data, read afresh; empty when the file has none. A read that fails
// leaves the block all zero, which answers no query.
std::vector<char> LoadVersionBlock(const std::string& fileName) {
    const std::uint32_t size = GetFileVersionInfoSize(fileName);
    if (size == 0)
        return {};
    std::vector<char> block(size, '\0');
    GetFileVersionInfo(fileName, size, block.data());
    return block;
}

// The string of key, "(unknown)" when its value is empty, nothing when the key is missing.
std::optional<std::string> QueryString(const std::vector<char>& block, const char* key) {
    const char* text = nullptr;
    std::uint32_t length = 0;
    if (!VerQueryValue(block.data(), std::string(kStringTable) + key, &text, &length))
        return std::nullopt;
    const std::string value(text); // up to the terminating zero; length is not needed
    return value.empty() ? std::string("(unknown)") : value;
}

} // namespace

void ReadVersionStrings(const std::string& fileName, std::vector<std::string>& list) {
    const std::vector<char> block = LoadVersionBlock(fileName);
    if (block.empty())
        return;
    for (const char* key : VersionKeys)
        if (std::optional<std::string> value = QueryString(block, key))
            list.push_back(std::move(*value));
}

void ReadVersionString(const std::string& fileName, std::uint8_t index, std::string& value) {
    // An index past the table names no key.
    if (index >= std::size(VersionKeys))
        return;
    const std::vector<char> block = LoadVersionBlock(fileName);
    if (block.empty())
        return;
    if (std::optional<std::string> found = QueryString(block, VersionKeys[index]))
        value = std::move(*found);
}
