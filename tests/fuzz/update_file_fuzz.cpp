// The input is a downloaded "versions.ini". The update check's five reads of its own
// section run over it, in the check's order, through the same INI reader.
#include "platform/ini_file.h"
#include "platform/web_link.h"
#include "require.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TIniFile ini(std::string(data, data + size));
    const std::string section = "MKSUMW.exe";
    ini.ReadInteger(section, "Release", 0);
    std::string location;
    std::string fileName;
    for (const char* key : {"DisplayText", "Version", "Location", "FileName"}) {
        const std::string value = ini.ReadString(section, key, "");
        // The reader's buffer holds 2048 bytes with the terminating zero.
        Require(value.size() <= 2047);
        if (std::string(key) == "Location")
            location = value;
        if (std::string(key) == "FileName")
            fileName = value;
    }
    IsWebAddress(location + fileName);
    return 0;
}
