#pragma once
// The keyrings gpgv reads for one check: the user's own (pubring.kbx, pubring.gpg,
// trustedkeys.kbx, trustedkeys.gpg in their GnuPG home, as they are: gpgv never writes
// them) and a scratch keyring in a temporary folder that holds the OpenPGP key files the
// user picked, imported there by gpg. The scratch keyring goes with the check; nothing
// reaches the user's keyring.

#include "platform/temporary_folder.h"
#include "signature/signature_keys.h"

#include <memory>
#include <string>
#include <vector>

class TOpenPgpKeyrings {
public:
    explicit TOpenPgpKeyrings(const TSignatureKeys& keys);

    // Every keyring to read; at least one (an empty one when there is none), since gpgv
    // reads its own default keyring when given none.
    const std::vector<std::string>& Files() const { return files_; }
    // Why a key file picked gave no key ("KEY.asc holds no OpenPGP key"); empty when each
    // gave at least one, or none was picked.
    const std::string& Problem() const { return problem_; }

private:
    void ImportKeyFiles(const std::vector<std::string>& keyFiles);

    std::unique_ptr<TTemporaryFolder> scratch_;
    std::vector<std::string> files_;
    std::string problem_;
};

// Whether the file at path starts as an OpenPGP key does: a binary packet or the armour
// "-----BEGIN PGP PUBLIC KEY BLOCK-----".
bool LooksLikeOpenPgpKey(const std::string& path);
