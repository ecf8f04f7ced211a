#pragma once
// Version blocks for tests, to hand to the version data layer in place of the program's
// own: test data, so that raising the program's release or version changes no test.
#include "platform/version_data.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using TKeyValues = std::vector<std::pair<std::string, std::string>>;

// Strings like the program's own, in block order and spelling, running release 5.
inline const TKeyValues kTestVersionStrings = {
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

// The test strings without the dropped keys and with the changed values.
inline TKeyValues TestVersionStringsExcept(const std::vector<std::string>& dropped,
                                           const TKeyValues& changed = {}) {
    TKeyValues strings;
    for (auto [key, value] : kTestVersionStrings) {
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
