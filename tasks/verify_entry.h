#pragma once
// Checks one entry of an MD5 file: hashes the listed file and compares its sum with the
// listed one. Every failure of the entry is an outcome, never an exception.

#include "digest/md5_2.h"

#include <string>
#include <string_view>

enum class TEntryOutcome {
    Matched,      // the file's sum is the listed sum
    DifferentSum, // the file was read whole and its sum differs (or the listed one is no sum)
    FileNotFound, // nothing exists at the path
    CannotRead,   // something exists there but could not be opened or read to its end
};

// path: the file to open (already resolved); listedSum: characters 1 to 32 of the line.
TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress);
// The same, but a stop requested while the file is hashed is no outcome: EStopped goes on.
TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress, const THashStop& stop);
