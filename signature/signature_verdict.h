#pragma once
// What the check of one signature found, in the verifier's words turned into ours.

#include <cstdint>
#include <string>

enum class TSignatureState {
    Good,             // made over exactly these bytes by a key the user has
    UnknownKey,       // made by a key that is in none of the user's keys
    Bad,              // does not match the bytes: they were changed after signing
    ExpiredKey,       // made by a key that has expired
    RevokedKey,       // made by a key its owner revoked
    ExpiredSignature, // the signature itself has expired
    FutureSignature,  // dated after the present moment
    WeakAlgorithm,    // made with an algorithm the verifier refuses as too weak or unknown
    NotASignature,    // no signature the verifier can read, or not one over a separate file
    Unreadable,       // the signature file cannot be read: see detail
    NoVerifier,       // the program that checks it is not installed: see detail
    VerifierFailed,   // the verifier ended without a verdict: see detail
};

struct TSignatureVerdict {
    TSignatureState state = TSignatureState::NotASignature;
    // Who signed, as the OpenPGP key says (its user id, UTF-8); may be empty.
    std::string signer;
    // minisign and signify: the name of the key file that holds the key.
    std::string keyFile;
    // OpenPGP: the hexadecimal fingerprint of the signing key's primary key (or its key id
    // when the signature names no fingerprint); minisign and signify: the key number.
    std::string key;
    std::int64_t signedAt = 0; // seconds since 1970, when the verifier says
    std::string detail;        // why it could not be read or checked, in our words

    bool operator==(const TSignatureVerdict&) const = default;
};
