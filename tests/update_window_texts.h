#pragma once
// What the update window says, and the section of the update file it reads, for the
// window's tests.

#include "platform/executable_path.h"

#include <QString>

#include <filesystem>
#include <string>

inline const QString kLatest = QStringLiteral("You have the latest version.");
inline const QString kCouldNotRetrieve =
    QStringLiteral("Could not retrieve version information from the Marbleck server! Ensure "
                   "you are connected to the internet and try again.");

// The section of the running executable: its file name, whatever that is.
inline std::string OwnSection() {
    return std::filesystem::path(ExecutablePath()).filename().string();
}
