#include "info/update_check.h"

#include "info/GetFileVerInfo.h"
#include "info/XL8.h"
#include "platform/ini_file.h"
#include "platform/integer_text.h"

#include <filesystem>

const std::string UpdateFileName = "versions.ini";

const char* const strHasLatestVersion = "You have the latest version.";
const char* const strCouldNotRetrieve =
    "Could not retrieve version information from the Marbleck server! Ensure you are "
    "connected to the internet and try again.";

namespace {

constexpr std::uint8_t kFileVersionIndex = 2;
constexpr std::uint8_t kReleaseIndex = 10;

} // namespace

TUpdateCheckResult CheckForUpdate(const std::string& executablePath, const TUpdateSite& site) {
    std::string releaseText;
    ReadVersionString(executablePath, kReleaseIndex, releaseText);
    const std::int32_t runningRelease = TextToInt(releaseText);

    TUpdateCheckResult result;
    ReadVersionString(executablePath, kFileVersionIndex, result.installedVersion);

    // Fetched into memory: nothing is written beside the executable.
    std::string updateFile;
    const bool fetched =
        DownloadFile(site.homePageURL + "/products/" + UpdateFileName, updateFile, site.limits);
    const std::string section = std::filesystem::path(executablePath).filename().string();
    const TIniFile ini(std::move(updateFile));
    // A page that is no update file for this program (an error page, an empty answer)
    // tells nothing about releases: it is no retrieved version information.
    if (!fetched || !ini.ValueExists(section, "Release")) {
        result.info = TranslateText(strCouldNotRetrieve, "strCouldNotRetrieve");
        result.availableVersion = std::string("-"); // a bare literal trips GCC 12's -Wrestrict
        return result;
    }

    const std::int32_t availableRelease = ini.ReadInteger(section, "Release", 0);
    const std::string displayText = ini.ReadString(section, "DisplayText", "");
    result.availableVersion = ini.ReadString(section, "Version", "");
    const std::string location = ini.ReadString(section, "Location", "");
    const std::string fileName = ini.ReadString(section, "FileName", "");

    if (runningRelease < availableRelease) {
        result.info = displayText;
        result.newerRelease = true;
        result.downloadAddress = location + fileName;
    } else {
        result.info = TranslateText(strHasLatestVersion, "strHasLatestVersion");
    }
    return result;
}
