#include "signature/signature_check.h"

#include "signature/ed25519_check.h"
#include "signature/opened_file.h"
#include "signature/openpgp_check.h"

#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

TSignatureVerdict Unreadable(const std::string& detail) {
    TSignatureVerdict verdict;
    verdict.state = TSignatureState::Unreadable;
    verdict.detail = detail;
    return verdict;
}

bool ReadWhole(const TOpenedFile& file, std::string& text) {
    text.assign(file.Size(), '\0');
    return ::pread(file.Descriptor(), text.data(), text.size(), 0) ==
           static_cast<ssize_t>(text.size());
}

// What is wrong with a clearsigned file's signatures, or nothing. The first line that
// opens a signature ends the signed text (a line of the text that begins so is escaped),
// and nothing but blanks may follow the signature's end: a second signed text would be
// checked by gpgv but never read as the list.
std::optional<std::string> ClearsignedProblem(const TOpenedFile& file) {
    std::string text;
    if (!ReadWhole(file, text))
        return "it cannot be read";
    const std::size_t start = text.find("\n-----BEGIN PGP SIGNATURE-----");
    const std::size_t end = text.find("\n-----END PGP SIGNATURE-----", start);
    if (start == std::string::npos || end == std::string::npos)
        return std::nullopt; // gpgv finds no signature
    if (end - start > kMostSignatureBytes)
        return "its signatures are too large";
    const std::size_t after = text.find('\n', end + 1);
    if (after != std::string::npos && text.find_first_not_of(" \t\r\n", after) != std::string::npos)
        return "more text follows its signature";
    return std::nullopt;
}

} // namespace

TSignatureVerdict CheckSignature(const TFoundSignature& found, const TSignatureKeys& keys,
                                 std::int64_t now) {
    const bool inline_ = found.kind == TSignatureKind::OpenPgpInline;
    const TOpenedFile signature(found.signaturePath,
                                inline_ ? kMostClearsignedBytes : kMostSignatureBytes);
    if (!signature.Opened())
        return Unreadable(signature.Failure());
    // The signed file may be a download of any size.
    const TOpenedFile signedFile(found.signedPath, std::numeric_limits<std::uint64_t>::max());
    if (!inline_ && !signedFile.Opened())
        return Unreadable(signedFile.Failure());
    if (inline_)
        if (const std::optional<std::string> problem = ClearsignedProblem(signature))
            return Unreadable(*problem);
    if (found.kind == TSignatureKind::OpenPgp || inline_) {
        const TOpenPgpKeyrings keyrings(keys);
        TSignatureVerdict verdict =
            CheckOpenPgpSignature(signature, inline_ ? nullptr : &signedFile, keyrings, now);
        if (verdict.state == TSignatureState::UnknownKey)
            verdict.detail = keyrings.Problem();
        return verdict;
    }
    std::string text;
    if (!ReadWhole(signature, text))
        return Unreadable("it cannot be read");
    return CheckEd25519Signature(text, signedFile, keys);
}

TSignatureVerdict CheckSignature(const TFoundSignature& found, const TSignatureKeys& keys) {
    return CheckSignature(found, keys, static_cast<std::int64_t>(std::time(nullptr)));
}
