/*
 * Collects the keyring files for one check. The constructor takes the user's existing keyrings
 * first, then ImportKeyFiles lets gpg turn the picked key files into one keyring in a scratch
 * folder, whose path goes last. A key file that fails is noted in problem_ and the loop goes on,
 * but without a scratch folder the import ends.
 */
#include "signature/openpgp_keyrings.h"

#include "platform/child_program.h"
#include "platform/errors.h"
#include "platform/file_exists.h"
#include "platform/path_names.h"
#include "signature/opened_file.h"

#include <unistd.h>

namespace {

constexpr const char* kUserKeyrings[] = {"pubring.kbx", "pubring.gpg", "trustedkeys.kbx",
                                         "trustedkeys.gpg"};
constexpr std::string_view kArmouredKey = "-----BEGIN PGP PUBLIC KEY BLOCK-----";
// Far more than any public key with all its signatures.
constexpr std::uint64_t kMostKeyFileBytes = 16 * 1024 * 1024;

} // namespace

bool LooksLikeOpenPgpKey(const std::string& path) {
    const TOpenedFile file(path, kMostKeyFileBytes);
    if (!file.Opened())
        return false;
    char start[64];
    const ssize_t got = ::pread(file.Descriptor(), start, sizeof start, 0);
    // An empty file stops here, since front() below needs at least one byte.
    if (got <= 0)
        return false;
    const std::string_view text(start, static_cast<std::size_t>(got));
    // A binary key starting with byte 0x99 has the top bit set; the armour's '-' is 0x2D and does
    // not, so its text is compared.
    return (static_cast<unsigned char>(text.front()) & 0x80) != 0 || text.starts_with(kArmouredKey);
}

TOpenPgpKeyrings::TOpenPgpKeyrings(const TSignatureKeys& keys) {
    if (!keys.gnupgHome.empty())
        for (const char* name : kUserKeyrings) {
            const std::string path = keys.gnupgHome + "/" + name;
            if (RegularFileExists(path))
                files_.push_back(path);
        }
    ImportKeyFiles(keys.keyFiles);
    if (files_.empty())
        files_.push_back("/dev/null");
}

void TOpenPgpKeyrings::ImportKeyFiles(const std::vector<std::string>& keyFiles) {
    for (const std::string& keyFile : keyFiles) {
        // Picked files may also be minisign or signify keys: these are passed over without setting
        // problem_.
        if (!LooksLikeOpenPgpKey(keyFile))
            continue;
        const std::string shown(BareFileName(keyFile));
        try {
            if (!scratch_)
                scratch_ = std::make_unique<TTemporaryFolder>();
        } catch (const Exception& error) {
            problem_ = error.what();
            return;
        }
        const TOpenedFile opened(keyFile, kMostKeyFileBytes);
        const TChildRun run =
            RunChildProgram({"gpg",
                             {"--batch", "--no-options", "--no-autostart", "--no-tty", "--homedir",
                              scratch_->Path(), "--status-fd", "1", "--import", opened.ChildPath()},
                             {"LC_ALL=C"},
                             {opened.Descriptor()}});
        if (run.end == TChildEnd::NotFound) {
            problem_ =
                "Cannot read the key file " + shown + ": gpg is not installed (Debian package gpg)";
            continue;
        }
        // Success is judged by the status line, not by gpg's exit code.
        if (run.end != TChildEnd::Exited ||
            run.output.find("[GNUPG:] IMPORT_OK ") == std::string::npos) {
            problem_ = shown + " holds no OpenPGP public key";
            continue;
        }
        const std::string keyring = scratch_->Path() + "/pubring.kbx";
        // All imports share one pubring.kbx, so it is listed once; nothing else is appended after
        // it, so looking at back() is enough.
        if (files_.empty() || files_.back() != keyring)
            files_.push_back(keyring);
    }
}
