// The input is a file's version block, as the version data layer hands it to the
// version strings: the reads the program makes of it (all strings for the About window,
// "FileVersion" and "Release" for the update check) run over those bytes.
#include "info/GetFileVerInfo.h"
#include "platform/version_data.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> block(data, data + size);
    VersionData::Source = [&block](const std::string&) { return block; };

    std::vector<std::string> strings;
    ReadVersionStrings("fuzzed.exe", strings);
    for (const std::uint8_t index : {2, 10}) {
        std::string value = "unchanged";
        ReadVersionString("fuzzed.exe", index, value);
    }
    return 0;
}
