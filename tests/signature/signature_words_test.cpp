// What the user is told of each verdict.
#include "signature/signature_words.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The defaults let a case give only what its sentence uses. Arguments are positional, so a case
// with a detail must also pass a time, 0 where none matters.
TSignatureVerdict Verdict(TSignatureState state, std::string signer = {}, std::string keyFile = {},
                          std::string key = {}, std::int64_t at = 0, std::string detail = {}) {
    return {state, std::move(signer), std::move(keyFile), std::move(key), at, std::move(detail)};
}

struct TWordsCase {
    TSignatureVerdict verdict;
    std::string sentence;
};

} // namespace

TEST(SignatureWords, GroupsAFingerprintAsGpgPrintsIt) {
    // Forty digits make ten groups of four, with a second space after the fifth group to mark the
    // middle.
    EXPECT_EQ(GroupedFingerprint("843938DF228D22F7B3742BC0D94AA3F0EFE21092"),
              "8439 38DF 228D 22F7 B374  2BC0 D94A A3F0 EFE2 1092");
    // Sixteen digits make four groups, with single spaces throughout.
    EXPECT_EQ(GroupedFingerprint("D101E00BED8D2D3F"), "D101 E00B ED8D 2D3F");
}

TEST(SignatureWords, SaysWhoSignedOrWhatIsWrong) {
    const std::string ubuntu = "Ubuntu CD Image Automatic Signing Key (2012) <cdimage@ubuntu.com>";
    const std::string fingerprint = "843938DF228D22F7B3742BC0D94AA3F0EFE21092";
    // Written out rather than made with GroupedFingerprint, so that a grouping mistake fails the
    // sentences too.
    const std::string grouped = "8439 38DF 228D 22F7 B374  2BC0 D94A A3F0 EFE2 1092";
    using S = TSignatureState;
    // The cases also fix what is left out or added. A key named by its file, without a signer,
    // stays ungrouped. A Bad verdict carries signer and key, yet its sentence mentions neither.
    // For an unknown key, a detail follows as a further sentence, and an empty one adds nothing.
    // The time 1797835582 is 06:46:22 UTC on 2026-12-21, and the seconds are dropped.
    const std::vector<TWordsCase> cases = {
        {Verdict(S::Good, ubuntu, "", fingerprint),
         "SHA256SUMS is signed by " + ubuntu + ", key " + grouped},
        {Verdict(S::Good, "", "minisign.pub", "9A5F7830339DBDA6"),
         "SHA256SUMS is signed by the key in minisign.pub, key 9A5F7830339DBDA6"},
        {Verdict(S::UnknownKey, "", "", fingerprint),
         "SHA256SUMS is signed by key " + grouped +
             ", which is not among your keys. Get this key from the publisher's site, then "
             "check again"},
        {Verdict(S::UnknownKey, "", "", fingerprint, 0, "key.asc holds no OpenPGP public key"),
         "SHA256SUMS is signed by key " + grouped +
             ", which is not among your keys. Get this key from the publisher's site, then "
             "check again. key.asc holds no OpenPGP public key"},
        {Verdict(S::Bad, ubuntu, "", fingerprint),
         "The signature does not match: SHA256SUMS was changed after it was signed"},
        {Verdict(S::ExpiredKey, "E", "", "D101E00BED8D2D3F"),
         "SHA256SUMS is signed by E, key D101 E00B ED8D 2D3F, but that key has expired"},
        {Verdict(S::RevokedKey, "R", "", "D101E00BED8D2D3F"),
         "SHA256SUMS is signed by R, key D101 E00B ED8D 2D3F, but its owner has revoked that "
         "key: do not trust it"},
        {Verdict(S::FutureSignature, "F", "", fingerprint, 1797835582),
         "The signature of SHA256SUMS is dated in the future, 2026-12-21 06:46 UTC: check this "
         "computer's clock, or do not trust it"},
        {Verdict(S::NotASignature),
         "SHA256SUMS.gpg is not a signature of SHA256SUMS that can be checked"},
        {Verdict(S::Unreadable, "", "", "", 0, "it is too large to be a signature"),
         "Cannot read the signature SHA256SUMS.gpg: it is too large to be a signature"},
        {Verdict(S::NoVerifier, "", "", "", 0, "gpgv is not installed (Debian package gpgv)"),
         "Cannot check the signature SHA256SUMS.gpg: gpgv is not installed (Debian package "
         "gpgv)"},
    };
    // EXPECT_EQ does not end the loop, so one run reports every sentence that differs.
    for (const TWordsCase& c : cases)
        EXPECT_EQ(SignatureSentence(c.verdict, "SHA256SUMS", "SHA256SUMS.gpg"), c.sentence);
}
