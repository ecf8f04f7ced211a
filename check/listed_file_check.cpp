#include "check/listed_file_check.h"

#include "checksum_list/sum_text.h"
#include "digest/digester.h"

#include <cerrno>
#include <cstring>

namespace {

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
                           TChecksumAlgorithm algorithm, int folder) {
    TFileCheck failure;
    const std::unique_ptr<TKnownSizeFileStream> stream = OpenListedFile(path, failure, folder);
    if (!stream)
        return failure;
    try {
        // Read to the end the file has, which may come before the size it gives (the files
        // of /sys give 4,096 and hold less), as md5sum reads it.
        alignas(64) std::uint8_t buffer[65536];
        const std::unique_ptr<TDigester> digester = MakeDigester(algorithm);
        while (const std::size_t length = stream->Read(buffer, sizeof buffer))
            digester->Update(buffer, length);
        std::vector<std::uint8_t> digest(digester->DigestLength());
        digester->Finish(digest.data());
        return CompareListedSum(digest, listedSum);
    } catch (const EReadError& error) {
        return ReadFailure(error);
    }
}

std::unique_ptr<TKnownSizeFileStream> OpenListedFile(const std::string& path, TFileCheck& failure,
                                                     int folder) {
    // A name holding a NUL byte names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos) {
        failure = Failure(ENOENT, "");
        return nullptr;
    }
    try {
        return std::make_unique<TKnownSizeFileStream>(folder, path);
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
