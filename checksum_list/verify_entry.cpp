/*
 * Hashes a listed file and turns whatever happens into an outcome with its reason. CheckEntry does
 * the work: it opens the file, computes the digest and hands it to the comparison, while
 * exceptions other than a requested stop become failures. The VerifyEntry overloads keep only its
 * outcome. VerifyListedEntry first sorts out entries that need no file, then lets CheckEntry run
 * for one algorithm or, after a mismatch, for two.
 */
#include "checksum_list/verify_entry.h"

#include "checksum_list/listed_path.h"
#include "checksum_list/sum_text.h"
#include "digest/stream_digest.h"
#include "platform/errors.h"
#include "platform/file_stream.h"

#include <cerrno>
#include <cstring>
#include <exception>

TEntryCheck OpenOrReadFailure(int systemError, const char* otherwise) {
    if (systemError == 0)
        return {TEntryOutcome::CannotRead, 0, otherwise};
    const bool nothingThere = systemError == ENOENT || systemError == ENOTDIR ||
                              systemError == ELOOP || systemError == ENAMETOOLONG;
    char text[256];
    // The GNU strerror_r may return a fixed string and leave the buffer untouched, so its result
    // is used and not text. The reason is a std::string and copies the words before text goes
    // away.
    return {nothingThere ? TEntryOutcome::FileNotFound : TEntryOutcome::CannotRead, systemError,
            ::strerror_r(systemError, text, sizeof text)};
}

TEntryCheck CompareListedSum(const std::uint8_t* digest, std::size_t length,
                             std::string_view listedSum) {
    if (SameSumText(digest, length, listedSum))
        return {TEntryOutcome::Matched, 0, {}};
    return {TEntryOutcome::DifferentSum, 0, {}};
}

TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress) {
    return VerifyEntry(path, listedSum, progress, TNeverStop());
}

TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress, const THashStop& stop,
                          TChecksumAlgorithm algorithm, int folder) {
    return CheckEntry(path, listedSum, progress, stop, algorithm, folder).outcome;
}

TEntryCheck CheckEntry(const std::string& path, std::string_view listedSum, THashProgress progress,
                       const THashStop& stop, TChecksumAlgorithm algorithm, int folder) {
    // A name with a NUL byte in it names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos)
        return OpenOrReadFailure(ENOENT, "");
    try {
        TFileStream stream(folder, path, path);
        const std::vector<std::uint8_t> digest = StreamDigest(algorithm, stream, progress, stop);
        return CompareListedSum(digest.data(), digest.size(), listedSum);
    } catch (const EFOpenError& error) {
        return OpenOrReadFailure(error.SystemError(), "Not a regular file");
    } catch (const EReadError& error) {
        return OpenOrReadFailure(error.SystemError(), error.what()); // it shrank meanwhile
    } catch (const EStopped&) {
        // Caught ahead of std::exception, so that a stop reaches the caller and is not reported as
        // a file that cannot be read.
        throw;
    } catch (const std::exception& error) {
        return OpenOrReadFailure(0, error.what());
    }
}

std::optional<TEntryCheck> FailsUnopened(const TListEntry& entry) {
    if (entry.kind != TListLineKind::Entry)
        return TEntryCheck{TEntryOutcome::NotAChecksumLine, 0, {}};
    // The error number makes this FileNotFound, the same outcome as when the system itself refuses
    // a name for its length.
    if (entry.nameTooLong)
        return OpenOrReadFailure(ENAMETOOLONG, "");
    return std::nullopt;
}

TEntryOutcome VerifyListedEntry(const TListEntry& entry, const TListFolder& listFolder,
                                THashProgress progress, const THashStop& stop) {
    if (const std::optional<TEntryCheck> failure = FailsUnopened(entry))
        return failure->outcome;
    // An empty name names the list's folder, as its joined path did: no file to read.
    TChecksumAlgorithm algorithm = entry.algorithm;
    // The file is opened and hashed anew for the second algorithm. The algorithm that matched ends
    // up in the local copy and is dropped here, since only the outcome is returned.
    return CheckEitherAlgorithm(algorithm, entry.otherAlgorithm,
                                [&](TChecksumAlgorithm each) {
                                    return CheckEntry(entry.name.empty() ? "." : entry.name,
                                                      entry.sum, progress, stop, each,
                                                      listFolder.Descriptor());
                                })
        .outcome;
}
