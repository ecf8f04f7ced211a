#pragma once
// The keys a signature is checked with: the user's own GnuPG keyring, where a publisher's
// instructions put their key, key files the user picked for one check, and signify's
// keys in /etc/signify/. Never a key found beside the download: whoever put the download
// there could put the key there too.

#include <string>
#include <vector>

struct TSignatureKeys {
    // The user's GnuPG home: $GNUPGHOME, else ~/.gnupg. Empty: no keyring of the user's.
    std::string gnupgHome;
    // Files the user picked: OpenPGP public keys (binary or armoured), minisign or
    // signify public keys.
    std::vector<std::string> keyFiles;
    // Where signify's public keys are installed; every "*.pub" there is a key.
    std::string signifyKeyFolder = "/etc/signify";
};

// The user's keys as the environment names them.
TSignatureKeys UsersSignatureKeys();
