// The program's own version block: one translation, English (United States) in the
// Windows Latin 1 code page, and the string table filed under it.
#include "platform/version_data.h"

namespace {

const char kStringTable[] = "StringFileInfo\\040904E4\\";

struct TVersionString {
    const char* key;
    const char* value;
};

// Every value that the program reads must be non-empty: an empty one reads "(unknown)".
// "Release" grows by one with every published release; the update check compares it.
const TVersionString kVersionStrings[] = {
    {"CompanyName", "Marbleck"},
    {"FileDescription", "Marbleck Sumwick"},
    {"FileVersion", "2.0.0.18"},
    {"InternalName", "MKSUMW"},
    {"LegalCopyright", "Copyright (C) 2026 Marbleck"},
    {"LegalTrademarks", "Released under the MIT License."},
    {"OriginalFilename", "MKSUMW.exe"},
    {"ProductName", "Marbleck Sumwick"},
    {"ProductVersion", "2.0.0"},
    {"Comments", "Written by Marbleck."},
    {"Release", "5"},
};

std::vector<char> BuildProgramVersionBlock() {
    std::vector<TVersionEntry> entries{VersionTranslation(0x0409, 0x04E4)};
    for (const TVersionString& string : kVersionStrings)
        entries.push_back(VersionText(std::string(kStringTable) + string.key, string.value));
    return MakeVersionBlock(entries);
}

} // namespace

const std::vector<char>& ProgramVersionBlock() {
    static const std::vector<char> block = BuildProgramVersionBlock();
    return block;
}
