#pragma once
// What the update check says, and the section of the update file it reads, for the tests
// of the check and of its window.

#include "platform/executable_path.h"

#include <filesystem>
#include <string>

inline constexpr char kLatest[] = "You have the latest version.";
inline constexpr char kCouldNotRetrieve[] =
    "Could not retrieve version information from the Marbleck server! Ensure you are "
    "connected to the internet and try again.";

// The section of the running executable: its file name, whatever that is.
inline std::string OwnSection() {
    return std::filesystem::path(ExecutablePath()).filename().string();
}
