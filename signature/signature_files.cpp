#include "signature/signature_files.h"

#include "platform/file_exists.h"
#include "signature/ed25519_files.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::array<std::string_view, 5> kListSignatureExtensions = {".gpg", ".sign", ".sig",
                                                                      ".asc", ".minisig"};
constexpr std::array<std::string_view, 3> kFileSignatureExtensions = {".sig", ".asc", ".minisig"};
constexpr std::string_view kArmouredSignature = "-----BEGIN PGP SIGNATURE-----";
constexpr std::string_view kClearsignedMessage = "-----BEGIN PGP SIGNED MESSAGE-----";
constexpr std::size_t kStartBytes = 512;

// The first bytes of a regular file; empty for anything else. Opened without blocking,
// so a FIFO put in its place answers at once.
std::string StartOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string start(kStartBytes, '\0');
    struct stat info {};
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        do {
            got = ::read(fd, start.data(), start.size());
        } while (got < 0 && errno == EINTR);
    ::close(fd);
    start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return start;
}

// The text after the first line, when there is one.
std::string_view AfterLine(std::string_view text, std::size_t lines) {
    for (; lines > 0; --lines) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end + 1);
    }
    return text;
}

std::optional<TSignatureKind> KindOfStart(std::string_view start) {
    if (start.empty())
        return std::nullopt;
    // An OpenPGP packet's first byte has its top bit set (RFC 4880, 4.2); which packet it
    // is, gpgv reads.
    if ((static_cast<unsigned char>(start.front()) & 0x80) != 0)
        return TSignatureKind::OpenPgp;
    if (start.starts_with(kArmouredSignature))
        return TSignatureKind::OpenPgp;
    if (start.starts_with(kUntrustedComment))
        return AfterLine(start, 2).starts_with(kTrustedComment) ? TSignatureKind::Minisign
                                                                : TSignatureKind::Signify;
    return std::nullopt;
}

// The kind of signature a file with a signature's name holds: by its first bytes, else
// by its name, so that garbage, a FIFO or a huge file there is checked, and found wanting,
// rather than passed over.
TSignatureKind KindOfNamed(const std::string& path) {
    if (const std::optional<TSignatureKind> kind = DetachedSignatureKind(path))
        return *kind;
    return path.ends_with(".minisig") ? TSignatureKind::Minisign : TSignatureKind::OpenPgp;
}

// Anything there counts, even what is no regular file.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<TFoundSignature> FirstBeside(const std::string& signedPath,
                                           std::span<const std::string_view> extensions) {
    for (std::string_view extension : extensions) {
        const std::string path = signedPath + std::string(extension);
        if (Exists(path))
            return TFoundSignature{KindOfNamed(path), path, signedPath};
    }
    return std::nullopt;
}

} // namespace

std::optional<TSignatureKind> DetachedSignatureKind(const std::string& path) {
    return KindOfStart(StartOf(path));
}

bool IsClearsigned(const std::string& path) {
    const std::string start = StartOf(path);
    // As the list reader takes it: after a byte-order mark, with blanks before its end.
    const std::string_view text = std::string_view(start).starts_with("\xEF\xBB\xBF")
                                      ? std::string_view(start).substr(3)
                                      : std::string_view(start);
    if (!text.starts_with(kClearsignedMessage))
        return false;
    const std::string_view rest = text.substr(kClearsignedMessage.size());
    const std::size_t end = rest.find_first_not_of(" \t");
    return end != std::string_view::npos && (rest[end] == '\r' || rest[end] == '\n');
}

std::optional<TFoundSignature> SignatureOfList(const std::string& listPath) {
    if (IsClearsigned(listPath))
        return TFoundSignature{TSignatureKind::OpenPgpInline, listPath, listPath};
    return FirstBeside(listPath, kListSignatureExtensions);
}

std::optional<TFoundSignature> SignatureOverFile(const std::string& filePath) {
    return FirstBeside(filePath, kFileSignatureExtensions);
}

std::optional<TFoundSignature> SignatureFile(const std::string& path) {
    for (std::string_view extension : kListSignatureExtensions) {
        if (!path.ends_with(extension) || path.size() == extension.size() ||
            path[path.size() - extension.size() - 1] == '/')
            continue;
        const std::string signedPath = path.substr(0, path.size() - extension.size());
        if (!RegularFileExists(signedPath))
            return std::nullopt;
        return TFoundSignature{KindOfNamed(path), path, signedPath};
    }
    return std::nullopt;
}
