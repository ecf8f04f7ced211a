#pragma once
// Version blocks for tests: the strings the program's own block must hold, and blocks
// made from other strings, to hand to the version data layer.
#include "platform/version_data.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using TKeyValues = std::vector<std::pair<std::string, std::string>>;

// What the program's own block must hold, in block order and spelling. Written out here
// on purpose: it is what the tests expect, not a copy taken from the block.
inline const TKeyValues kProgramStrings = {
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

// The program's strings without the dropped keys and with the changed values.
inline TKeyValues ProgramStringsExcept(const std::vector<std::string>& dropped,
                                       const TKeyValues& changed = {}) {
    TKeyValues strings;
    for (auto [key, value] : kProgramStrings) {
        if (std::find(dropped.begin(), dropped.end(), key) != dropped.end())
            continue;
        for (const auto& [changedKey, changedValue] : changed)
            if (changedKey == key)
                value = changedValue;
        strings.emplace_back(key, value);
    }
    return strings;
}

// A block with one translation, English (United States) in the given code page, and
// the strings filed under it.
inline std::vector<char> VersionBlockOf(const TKeyValues& strings,
                                        const std::string& table = "040904E4",
                                        std::uint16_t codePage = 0x04E4) {
    std::vector<TVersionEntry> entries{VersionTranslation(0x0409, codePage)};
    for (const auto& [key, value] : strings)
        entries.push_back(VersionText("StringFileInfo\\" + table + "\\" + key, value));
    return MakeVersionBlock(entries);
}

// From now on every file has this block; an empty one means no file has version data.
inline void HandVersionBlock(std::vector<char> block) {
    VersionData::Source = [block = std::move(block)](const std::string&) { return block; };
}
