#pragma once
// The words of md5sum -c for an entry's outcome. Its "missing" file, the one that
// --ignore-missing passes over, is narrower than a file that is not found: only a name
// that leads nowhere; a name through a file as if it were a folder, or longer than any
// name, is a file that could not be opened or read.

#include "checksum_list/verify_entry.h"

enum class TCoreutilsVerdict {
    OK,
    Failed,           // "FAILED": read whole, another sum
    Missing,          // "FAILED open or read", or nothing with --ignore-missing
    FailedOpenOrRead, // "FAILED open or read"
};

TCoreutilsVerdict CoreutilsVerdict(const TEntryCheck& check);
