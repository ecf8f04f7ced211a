#pragma once
// Checks one entry of a checksum list: hashes the listed file and compares its sum with
// the listed one. Every failure of the entry is an outcome, never an exception.

#include "checksum_list/list_entry.h"
#include "checksum_list/listed_path.h"
#include "digest/md5_2.h"

#include <fcntl.h>

#include <string>
#include <string_view>

enum class TEntryOutcome {
    Matched,      // the file's sum is the listed sum
    DifferentSum, // the file was read whole and its sum differs (or the listed one is no sum)
    FileNotFound, // nothing exists at the path
    CannotRead,   // something exists there but could not be opened or read to its end
    NotMD5Line,   // the line is no checksum line, or its name has a broken escape
};

// path: the file to open (already resolved); listedSum: characters 1 to 32 of the line.
TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress);
// The same, but a stop requested while the file is hashed is no outcome: EStopped goes on;
// the listed sum is one of algorithm. A relative path is taken from the folder open at
// folder (a descriptor).
TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress, const THashStop& stop,
                          TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5,
                          int folder = AT_FDCWD);

// Checks an entry read from a list (kind Entry or NotMD5Line), a relative name taken from
// the list's folder. A line that is not an MD5 line, and a name longer than any path, fail
// without anything being opened.
TEntryOutcome VerifyListedEntry(const TListEntry& entry, const TListFolder& listFolder,
                                THashProgress progress, const THashStop& stop = TNeverStop());
