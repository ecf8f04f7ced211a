#pragma once
// Checks an OpenPGP signature with gpgv, the verifier apt uses: made only to verify, it
// reads the keyrings it is given and never writes them, asks no network and starts no
// agent. Its verdict is read from its status lines; signatures over SHA-1 are refused
// as too weak, as apt refuses them.

#include "signature/opened_file.h"
#include "signature/openpgp_keyrings.h"
#include "signature/signature_verdict.h"

#include <cstdint>

// signature: the detached signature, or the clearsigned file; signedFile: the file it
// signs, nullptr for a clearsigned one. now: seconds since 1970.
TSignatureVerdict CheckOpenPgpSignature(const TOpenedFile& signature, const TOpenedFile* signedFile,
                                        const TOpenPgpKeyrings& keyrings, std::int64_t now);
