#include "check/listed_file_check.h"

#include "digest/stream_digest.h"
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

TFileCheck CheckListedFile(const std::string& path, std::string_view listedSum,
                           TChecksumAlgorithm algorithm) {
    TFileCheck failure;
    const std::unique_ptr<TKnownSizeFileStream> stream = OpenListedFile(path, failure);
    if (!stream)
        return failure;
    try {
        if (algorithm != TChecksumAlgorithm::MD5)
            return CompareListedSum(StreamDigest(algorithm, *stream, NoProgress), listedSum);
        TFileDigest digest{};
        HashStream(stream.get(), NoProgress, digest);
        return CompareListedSum(digest, listedSum);
    } catch (const EReadError& error) {
        return ReadFailure(error);
    }
}

std::unique_ptr<TKnownSizeFileStream> OpenListedFile(const std::string& path, TFileCheck& failure) {
    // A name holding a NUL byte names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos) {
        failure = Failure(ENOENT, "");
        return nullptr;
    }
    try {
        return std::make_unique<TKnownSizeFileStream>(path);
    } catch (const EFOpenError& error) {
        failure = Failure(error.SystemError(), "Not a regular file");
        return nullptr;
    }
}

TFileCheck CompareListedSum(const TFileDigest& digest, std::string_view listedSum) {
    if (SameSumText(DigestToHex(digest), listedSum))
        return {TFileCheckOutcome::Matched, {}};
    return {TFileCheckOutcome::DifferentSum, {}};
}

TFileCheck CompareListedSum(const std::vector<std::uint8_t>& digest, std::string_view listedSum) {
    if (SameSumText(BytesToHex(digest.data(), digest.size()), listedSum))
        return {TFileCheckOutcome::Matched, {}};
    return {TFileCheckOutcome::DifferentSum, {}};
}

TFileCheck ReadFailure(const EReadError& error) {
    return Failure(error.SystemError(), error.what()); // it shrank while it was read
}
