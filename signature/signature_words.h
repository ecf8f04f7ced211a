#pragma once
// What the user is told of a signature's verdict, in the window and in the terminal: one
// sentence naming the signed file, who signed it and the key, or what is wrong.

#include "signature/signature_verdict.h"

#include <string>
#include <string_view>

// signedName, signatureName: the bare names of the signed file and of the signature file
// (bytes, as the file system gives them).
std::string SignatureSentence(const TSignatureVerdict& verdict, std::string_view signedName,
                              std::string_view signatureName);

// A fingerprint grouped as gpg prints it: "8439 38DF 228D 22F7 B374  2BC0 D94A A3F0 EFE2
// 1092", in groups of four digits with a wider gap halfway.
std::string GroupedFingerprint(std::string_view digits);

// Good: the only verdict that vouches for the signed file.
inline bool SignatureVouches(const TSignatureVerdict& verdict) {
    return verdict.state == TSignatureState::Good;
}

// A signature found that tells against the signed file or cannot be trusted: the list
// or download may not be the publisher's. Not so for a key the user lacks, nor for a
// verifier that is missing or failed: those say nothing of the file.
inline bool SignatureTellsAgainst(const TSignatureVerdict& verdict) {
    switch (verdict.state) {
    case TSignatureState::Good:
    case TSignatureState::UnknownKey:
    case TSignatureState::NoVerifier:
    case TSignatureState::VerifierFailed:
        return false;
    case TSignatureState::Bad:
    case TSignatureState::ExpiredKey:
    case TSignatureState::RevokedKey:
    case TSignatureState::ExpiredSignature:
    case TSignatureState::FutureSignature:
    case TSignatureState::WeakAlgorithm:
    case TSignatureState::NotASignature:
    case TSignatureState::Unreadable:
        return true;
    }
    return true;
}

// A key the user may still get: the sentence then says how, and a key file may be picked.
inline bool SignatureWantsKey(const TSignatureVerdict& verdict) {
    return verdict.state == TSignatureState::UnknownKey;
}
