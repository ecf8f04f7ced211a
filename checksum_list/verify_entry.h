#pragma once
// Checks one entry of a checksum list: hashes the listed file and compares its sum with
// the listed one. Every failure of the entry is an outcome, never an exception. The
// outcome and its reason are the one account of an entry that the window and the
// terminal mode both give.

#include "checksum_list/list_entry.h"
#include "checksum_list/listed_path.h"
#include "digest/md5_2.h"

#include <fcntl.h>

#include <string>
#include <string_view>

enum class TEntryOutcome {
    Matched,          // the file's sum is the listed sum
    DifferentSum,     // the file was read whole and its sum differs (or the listed one is no sum)
    FileNotFound,     // nothing exists at the path
    CannotRead,       // something exists there but could not be opened or read to its end
    NotAChecksumLine, // the line is no checksum line, or its name has a broken escape
};

struct TEntryCheck {
    TEntryOutcome outcome = TEntryOutcome::CannotRead;
    // For FileNotFound and CannotRead: the system's error number (0 when the system gave
    // none, as for a file that is no regular file or that shrank) and why, in words.
    int systemError = 0;
    std::string reason;
};

// The one rule for a file that could not be opened or read: it is not found when the
// error says that nothing exists at its name (a name that leads nowhere, through a file
// as if it were a folder, round a loop of links, or longer than any name); anything
// else exists and cannot be read. otherwise: the reason when systemError is 0.
TEntryCheck OpenOrReadFailure(int systemError, const char* otherwise);

// The verdict of a sum computed in full.
TEntryCheck CompareListedSum(const std::uint8_t* digest, std::size_t length,
                             std::string_view listedSum);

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
// VerifyEntry with the reason of a failure.
TEntryCheck CheckEntry(const std::string& path, std::string_view listedSum, THashProgress progress,
                       const THashStop& stop,
                       TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5,
                       int folder = AT_FDCWD);

// The check of an entry whose sum may be of either of two algorithms (TListEntry's
// otherAlgorithm): check(algorithm) runs once more, with the other, only when the file was
// read whole and did not match, and algorithm becomes the one that matched. A file that
// matches neither fails as the first check said.
template <typename Check>
TEntryCheck CheckEitherAlgorithm(TChecksumAlgorithm& algorithm,
                                 std::optional<TChecksumAlgorithm> otherAlgorithm, Check check) {
    TEntryCheck first = check(algorithm);
    if (first.outcome != TEntryOutcome::DifferentSum || !otherAlgorithm)
        return first;
    TEntryCheck second = check(*otherAlgorithm);
    if (second.outcome != TEntryOutcome::Matched)
        return first;
    algorithm = *otherAlgorithm;
    return second;
}

// Checks an entry read from a list (kind Entry or NotAChecksumLine), a relative name taken from
// the list's folder. A line that is not an MD5 line, and a name longer than any path, fail
// without anything being opened.
TEntryOutcome VerifyListedEntry(const TListEntry& entry, const TListFolder& listFolder,
                                THashProgress progress, const THashStop& stop = TNeverStop());
// A failure that needs no file opened: a line that is no checksum line, a name no path
// can hold. Nothing when the entry's file must be read.
std::optional<TEntryCheck> FailsUnopened(const TListEntry& entry);
