/*
 * Hashes the file at a path and turns the comparison of its sum, or the exception that ended the
 * attempt, into one outcome. The shorter overload hands a TNeverStop to the longer one, which does
 * all the work.
 */
#include "tasks/verify_entry.h"

#include "platform/file_stream.h"
#include "tasks/sum_text.h"

#include <exception>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress) {
    return VerifyEntry(path, listedSum, progress, TNeverStop());
}

TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress, const THashStop& stop) {
    // A name with a NUL byte in it names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos)
        return TEntryOutcome::FileNotFound;
    // Opening, hashing and comparing share one try block, so a file that cannot be opened and one
    // that fails halfway reach the same handlers.
    try {
        TFileStream stream(path);
        TFileDigest digest{};
        HashStream(&stream, progress, digest, stop);
        return SameSumText(DigestToHex(digest), listedSum) ? TEntryOutcome::Matched
                                                           : TEntryOutcome::DifferentSum;
    } catch (const EStopped&) {
        throw;
    } catch (const std::exception&) {
        return Exists(path) ? TEntryOutcome::CannotRead : TEntryOutcome::FileNotFound;
    }
}
