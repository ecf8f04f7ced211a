/*
 * Maps an entry's outcome to its md5sum word, with the system error splitting the files not found.
 */
#include "cli/coreutils_verdict.h"

#include <cerrno>

TCoreutilsVerdict CoreutilsVerdict(const TEntryCheck& check) {
    switch (check.outcome) {
    case TEntryOutcome::Matched:
        return TCoreutilsVerdict::OK;
    case TEntryOutcome::DifferentSum:
        return TCoreutilsVerdict::Failed;
    case TEntryOutcome::FileNotFound:
        // Any error but ENOENT, such as ENOTDIR, keeps --ignore-missing from passing the entry
        // over.
        return check.systemError == ENOENT ? TCoreutilsVerdict::Missing
                                           : TCoreutilsVerdict::FailedOpenOrRead;
    case TEntryOutcome::CannotRead:
    case TEntryOutcome::NotAChecksumLine:
        break;
    }
    return TCoreutilsVerdict::FailedOpenOrRead;
}
