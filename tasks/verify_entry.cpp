#include "tasks/verify_entry.h"

#include "platform/file_stream.h"

#include <algorithm>
#include <exception>
#include <sys/stat.h>

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

bool SameSumText(std::string_view computed, std::string_view listed) {
    return computed.size() == listed.size() &&
           std::equal(computed.begin(), computed.end(), listed.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

TEntryOutcome VerifyEntry(const std::string& path, std::string_view listedSum,
                          THashProgress progress) {
    // A name with a NUL byte in it names no file; opening it would open a shorter name.
    if (path.find('\0') != std::string::npos)
        return TEntryOutcome::FileNotFound;
    try {
        TFileStream stream(path);
        TFileDigest digest{};
        HashStream(&stream, progress, digest);
        return SameSumText(DigestToHex(digest), listedSum) ? TEntryOutcome::Matched
                                                           : TEntryOutcome::DifferentSum;
    } catch (const std::exception&) {
        return Exists(path) ? TEntryOutcome::CannotRead : TEntryOutcome::FileNotFound;
    }
}
