#include "check/listed_file_check.h"

#include "digest/md5_2.h"
#include "platform/errors.h"
#include "platform/file_stream.h"
#include "tasks/sum_text.h"

#include <cerrno>

namespace {

void NoProgress(std::int32_t, std::int64_t, std::int64_t) {}

TFileCheck Failure(int systemError) {
    return {systemError == ENOENT ? TFileCheckOutcome::Missing : TFileCheckOutcome::Unreadable,
            systemError};
}

} // namespace

TFileCheck CheckListedFile(const std::string& path, std::string_view listedSum) {
    // A name holding a NUL byte names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos)
        return Failure(ENOENT);
    try {
        TFileStream stream(path);
        TFileDigest digest{};
        HashStream(&stream, NoProgress, digest);
        if (SameSumText(DigestToHex(digest), listedSum))
            return {TFileCheckOutcome::Matched, 0};
        return {TFileCheckOutcome::DifferentSum, 0};
    } catch (const EFOpenError& error) {
        return Failure(error.SystemError());
    } catch (const EReadError& error) {
        return Failure(error.SystemError());
    }
}
