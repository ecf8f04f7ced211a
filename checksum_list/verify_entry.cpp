#include "checksum_list/verify_entry.h"

#include "checksum_list/listed_path.h"
#include "checksum_list/sum_text.h"
#include "digest/stream_digest.h"
#include "platform/file_stream.h"

#include <cerrno>
#include <exception>
#include <sys/stat.h>

namespace {

// Only a name that leads nowhere is missing; a file behind a folder that may not be
// searched exists, it just cannot be read.
bool Missing(int folder, const std::string& path) {
    struct stat info {};
    if (::fstatat(folder, path.c_str(), &info, 0) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG;
}

} // namespace

TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress) {
    return VerifyEntry(path, listedSum, progress, TNeverStop());
}

TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress, const THashStop& stop,
                          TChecksumAlgorithm algorithm, int folder) {
    // A name with a NUL byte in it names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos)
        return TEntryOutcome::FileNotFound;
    try {
        TFileStream stream(folder, path, path);
        const std::vector<std::uint8_t> digest = StreamDigest(algorithm, stream, progress, stop);
        return SameSumText(BytesToHex(digest.data(), digest.size()), listedSum)
                   ? TEntryOutcome::Matched
                   : TEntryOutcome::DifferentSum;
    } catch (const EStopped&) {
        throw;
    } catch (const std::exception&) {
        return Missing(folder, path) ? TEntryOutcome::FileNotFound : TEntryOutcome::CannotRead;
    }
}

TEntryOutcome VerifyListedEntry(const TListEntry& entry, const TListFolder& listFolder,
                                THashProgress progress, const THashStop& stop) {
    if (entry.kind != TListLineKind::Entry)
        return TEntryOutcome::NotMD5Line;
    if (entry.nameTooLong)
        return TEntryOutcome::FileNotFound;
    // An empty name names the list's folder, as its joined path did: no file to read.
    return VerifyEntry(entry.name.empty() ? "." : entry.name, entry.sum, progress, stop,
                       entry.algorithm, listFolder.Descriptor());
}
