#pragma once
// A signature found for a list or a download: the file that holds it, what kind it is and
// the file it signs.

#include <string>

enum class TSignatureKind {
    OpenPgp,       // a detached OpenPGP signature, binary or armoured
    OpenPgpInline, // the signed file is itself a clearsigned OpenPGP message
    Minisign,      // minisign's detached signature (Ed25519, maybe over a BLAKE2b-512 hash)
    Signify,       // signify's detached signature (Ed25519)
};

struct TFoundSignature {
    TSignatureKind kind = TSignatureKind::OpenPgp;
    std::string signaturePath; // for OpenPgpInline, the signed file itself
    std::string signedPath;

    bool operator==(const TFoundSignature&) const = default;
};
