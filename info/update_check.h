#pragma once
// The update check without its window: read the running release and version, fetch
// the maker's "versions.ini", read this program's entry and compare release numbers.

#include "info/web_addresses.h"
#include "platform/download.h"

#include <string>

// The name of the update file on the maker's web site.
extern const std::string UpdateFileName;

// The window's two fixed messages, under their keys for TranslateText.
extern const char* const strHasLatestVersion;
extern const char* const strCouldNotRetrieve;

// Where the update file is fetched from: homePageURL + "/products/" + UpdateFileName.
struct TUpdateSite {
    std::string homePageURL = HomePageURL;
    TDownloadLimits limits;
};

// What the window shows after a check.
struct TUpdateCheckResult {
    std::string info;             // lblInfo
    std::string installedVersion; // lblCurVer
    std::string availableVersion; // lblAvailVer
    bool newerRelease = false;    // the download group is shown
    std::string downloadAddress;  // "Location" + "FileName"; set only for a newer release
};

// Runs the check for the program at executablePath, whose file name names its section
// in the update file. A fetched file without that section or without "Release" in it
// counts as not retrieved. Throws EConvertError, before anything is fetched, when the
// program's own "Release" string is no whole number.
TUpdateCheckResult CheckForUpdate(const std::string& executablePath, const TUpdateSite& site);
