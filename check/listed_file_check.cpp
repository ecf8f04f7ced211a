#include "check/listed_file_check.h"

#include "digest/md5_2.h"
#include "platform/errors.h"
#include "platform/known_size_file_stream.h"
#include "tasks/sum_text.h"

#include <cerrno>
#include <cstring>

namespace {

void NoProgress(std::int32_t, std::int64_t, std::int64_t) {}

// systemError: the system's error number, or 0 when the system reported none.
TFileCheck Failure(int systemError, const char* otherwise) {
    if (systemError == 0)
        return {TFileCheckOutcome::Unreadable, otherwise};
    char text[256];
    return {systemError == ENOENT ? TFileCheckOutcome::Missing : TFileCheckOutcome::Unreadable,
            ::strerror_r(systemError, text, sizeof text)};
}

} // namespace

TFileCheck CheckListedFile(const std::string& path, std::string_view listedSum) {
    // A name holding a NUL byte names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos)
        return Failure(ENOENT, "");
    try {
        TKnownSizeFileStream stream(path);
        TFileDigest digest{};
        HashStream(&stream, NoProgress, digest);
        if (SameSumText(DigestToHex(digest), listedSum))
            return {TFileCheckOutcome::Matched, {}};
        return {TFileCheckOutcome::DifferentSum, {}};
    } catch (const EFOpenError& error) {
        return Failure(error.SystemError(), "Not a regular file");
    } catch (const EReadError& error) {
        return Failure(error.SystemError(), error.what()); // it shrank while it was read
    }
}
