#pragma once
// Checks a minisign or signify signature with OpenSSL's Ed25519 (and BLAKE2b-512 for
// minisign's hashed form). The key is the one of the user's keys whose key number the
// signature names: a key file the user picked, or one of signify's installed keys.

#include "signature/opened_file.h"
#include "signature/signature_keys.h"
#include "signature/signature_verdict.h"

#include <string_view>

// signatureText: the signature file's bytes; signedFile: the file it signs.
TSignatureVerdict CheckEd25519Signature(std::string_view signatureText,
                                        const TOpenedFile& signedFile, const TSignatureKeys& keys);
