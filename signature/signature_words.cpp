/*
 * Turns a verdict into one English sentence. SignatureSentence picks the wording by state and
 * fills in the signer and key through Signer, the date through Day and, for some states, the
 * verdict's detail. The results carry no final full stop.
 */
#include "signature/signature_words.h"

#include <ctime>

namespace {

// "Ubuntu CD Image Automatic Signing Key (2012) <cdimage@ubuntu.com>, key 8439 ... 1092",
// or "the key in minisign.pub, key 9A5F7830339DBDA6".
std::string Signer(const TSignatureVerdict& verdict) {
    // A key file's name is set for minisign and signify only, whose key number is shown ungrouped;
    // an OpenPGP key goes through GroupedFingerprint, after the user id when there is one.
    if (!verdict.keyFile.empty())
        return "the key in " + verdict.keyFile + ", key " + verdict.key;
    const std::string key = "key " + GroupedFingerprint(verdict.key);
    return verdict.signer.empty() ? key : verdict.signer + ", " + key;
}

// Formats in UTC, whatever the local time zone: 0 gives "1970-01-01 00:00 UTC". A time gmtime_r
// cannot convert gives an empty string.
std::string Day(std::int64_t secondsSince1970) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    char text[32] = "";
    if (::gmtime_r(&time, &parts) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

} // namespace

std::string GroupedFingerprint(std::string_view digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        // With 40 digits the gap before digit 20 is two blanks. A 16-digit key id also reaches its
        // half, at 8, but keeps single blanks because its size is not 40.
        if (i > 0)
            grouped += i == digits.size() / 2 && digits.size() == 40 ? "  " : " ";
        grouped += digits.substr(i, 4);
    }
    return grouped;
}

std::string SignatureSentence(const TSignatureVerdict& verdict, std::string_view signedName,
                              std::string_view signatureName) {
    const std::string file(signedName);
    const std::string signature(signatureName);
    // The separator appears only along with a detail: "no room" after ": " gives ": no room",
    // while an empty detail adds nothing and leaves no dangling colon.
    const auto detail = [&](std::string_view between) {
        return verdict.detail.empty() ? std::string() : std::string(between) + verdict.detail;
    };
    switch (verdict.state) {
    case TSignatureState::Good:
        return file + " is signed by " + Signer(verdict);
    case TSignatureState::UnknownKey:
        return file + " is signed by " + Signer(verdict) +
               ", which is not among your keys. Get this key from the publisher's site, then "
               "check again" +
               detail(". ");
    case TSignatureState::Bad:
        return "The signature does not match: " + file + " was changed after it was signed";
    case TSignatureState::ExpiredKey:
        return file + " is signed by " + Signer(verdict) + ", but that key has expired";
    case TSignatureState::RevokedKey:
        return file + " is signed by " + Signer(verdict) +
               ", but its owner has revoked that key: do not trust it";
    case TSignatureState::ExpiredSignature:
        return "The signature of " + file + " has expired (" + Signer(verdict) + ")";
    case TSignatureState::FutureSignature:
        return "The signature of " + file + " is dated in the future, " + Day(verdict.signedAt) +
               ": check this computer's clock, or do not trust it";
    case TSignatureState::WeakAlgorithm:
        return "The signature of " + file +
               " uses an algorithm too weak to trust, as gpgv reports (" + Signer(verdict) + ")";
    case TSignatureState::NotASignature:
        return signature + " is not a signature of " + file + " that can be checked";
    case TSignatureState::Unreadable:
        return "Cannot read the signature " + signature + detail(": ");
    case TSignatureState::NoVerifier:
    case TSignatureState::VerifierFailed:
        return "Cannot check the signature " + signature + detail(": ");
    }
    // Each state above returns, so only a value outside the enumerators gets here.
    return {};
}
