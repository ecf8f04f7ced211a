// gpgv's status lines read into a verdict, several signatures in one file among them.
#include "signature/gpgv_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Status text as gpgv prints it is put together from a few building blocks and given to
// VerdictOfGpgvStatus, and the state, signer and key of the verdict are compared. Each signature
// begins with a NEWSIG line, so joining blocks makes a file with several signatures. One bad
// signature decides the whole, whereas a good one outweighs an unknown key. The time is passed in
// as well, so the results do not depend on the day the tests run.
constexpr std::int64_t kNow = 1797576373;
// Its last sixteen digits are the key id D101E00BED8D2D3F written out in the status lines, so the
// two must be changed together.
const std::string kFingerprint = "304E66EECD8227B0CFAC3A8DD101E00BED8D2D3F";
const std::string kSubkey = "B4C18289A6453CE2081D9CE6F82AEB22AA1EF377";

// signingKey goes into the first field of VALIDSIG, while the last field stays the primary key; a
// subkey's case thus differs in that first field alone. The seconds follow at, but the calendar
// date beside them is fixed text.
std::string Good(const std::string& uid = "Test Signer <t@example.com>", std::int64_t at = kNow,
                 const std::string& signingKey = kFingerprint) {
    return "[GNUPG:] NEWSIG\n[GNUPG:] KEY_CONSIDERED " + kFingerprint + " 0\n" +
           "[GNUPG:] GOODSIG D101E00BED8D2D3F " + uid + "\n[GNUPG:] VALIDSIG " + signingKey +
           " 2026-12-18 " + std::to_string(at) + " 0 4 0 22 8 00 " + kFingerprint + "\n";
}
// BADSIG names no fingerprint, so the verdict's key is the sixteen-digit id.
const std::string kBad = "[GNUPG:] NEWSIG\n[GNUPG:] BADSIG D101E00BED8D2D3F Test Signer\n";
// The number before the fingerprint is gpgv's reason: 9 here stands for a missing public key,
// while the weak digest's case has 5 in that place.
const std::string kNoKey = "[GNUPG:] NEWSIG\n[GNUPG:] ERRSIG D101E00BED8D2D3F 22 8 00 "
                           "1797576373 9 " +
                           kFingerprint + "\n[GNUPG:] NO_PUBKEY D101E00BED8D2D3F\n";

// An empty signer or key is an expectation too: the verdict must leave that field empty. what
// names the case when a check fails.
struct TStatusCase {
    const char* what;
    std::string status;
    TSignatureState state;
    std::string signer;
    std::string key;
};

} // namespace

TEST(GpgvStatus, ReadsTheVerdictOfEachSignatureAndOfTheirWhole) {
    // The two clock cases sit on the boundary: a signature kClockSkewSeconds ahead is still good,
    // one second more makes it a future one. Where several signatures are joined, signer and key
    // must come from the one that decided the state.
    const std::vector<TStatusCase> cases = {
        {"good", Good(), TSignatureState::Good, "Test Signer <t@example.com>", kFingerprint},
        {"a user id's escapes undone", Good("J%C3%BCrgen %25 <j@example.com>"),
         TSignatureState::Good, "J\xC3\xBCrgen % <j@example.com>", kFingerprint},
        {"a subkey's signature names the primary key", Good("S", kNow, kSubkey),
         TSignatureState::Good, "S", kFingerprint},
        {"GOODSIG without VALIDSIG is no good signature",
         "[GNUPG:] NEWSIG\n[GNUPG:] GOODSIG D101E00BED8D2D3F T\n", TSignatureState::NotASignature,
         "", ""},
        {"dated ahead of the clock", Good("T", kNow + kClockSkewSeconds + 1),
         TSignatureState::FutureSignature, "T", kFingerprint},
        {"dated within the clocks' skew", Good("T", kNow + kClockSkewSeconds),
         TSignatureState::Good, "T", kFingerprint},
        {"bad", kBad, TSignatureState::Bad, "Test Signer", "D101E00BED8D2D3F"},
        {"no public key", kNoKey, TSignatureState::UnknownKey, "", kFingerprint},
        {"a digest refused as weak",
         "[GNUPG:] NEWSIG\n[GNUPG:] ERRSIG D101E00BED8D2D3F 22 2 00 1797576387 5 " + kFingerprint +
             "\n",
         TSignatureState::WeakAlgorithm, "", kFingerprint},
        {"no fingerprint in ERRSIG: the key id",
         "[GNUPG:] NEWSIG\n[GNUPG:] ERRSIG D101E00BED8D2D3F 22 8 00 1797576373 9 -\n",
         TSignatureState::UnknownKey, "", "D101E00BED8D2D3F"},
        {"expired key",
         "[GNUPG:] NEWSIG\n[GNUPG:] KEYEXPIRED 1795070781\n[GNUPG:] EXPKEYSIG 061B E <e@x>\n"
         "[GNUPG:] VALIDSIG " +
             kFingerprint + " 2026-11-18 1794984441 0 4 0 22 8 00 " + kFingerprint + "\n",
         TSignatureState::ExpiredKey, "E <e@x>", kFingerprint},
        {"revoked key", "[GNUPG:] NEWSIG\n[GNUPG:] REVKEYSIG 66E6 R <r@x>\n",
         TSignatureState::RevokedKey, "R <r@x>", "66E6"},
        {"nothing gpgv could read", "[GNUPG:] UNEXPECTED 0\n", TSignatureState::NotASignature, "",
         ""},
        {"no status at all", "", TSignatureState::NotASignature, "", ""},
        {"a bad signature beside a good one makes the whole bad", Good() + kBad + Good(),
         TSignatureState::Bad, "Test Signer", "D101E00BED8D2D3F"},
        {"a good one counts beside one of an unknown key", kNoKey + Good("Second"),
         TSignatureState::Good, "Second", kFingerprint},
        {"thousands of good ones",
         [] {
             // 4000 blocks of four lines give 16000 lines, which must still end in the verdict of
             // a single good signature.
             std::string many;
             for (int i = 0; i < 4000; ++i)
                 many += Good();
             return many;
         }(),
         TSignatureState::Good, "Test Signer <t@example.com>", kFingerprint},
        {"lines before the first NEWSIG say nothing", "[GNUPG:] GOODSIG X Y\n" + kNoKey,
         TSignatureState::UnknownKey, "", kFingerprint},
    };
    for (const TStatusCase& c : cases) {
        // kNow serves as the clock, the same value that Good puts into its signatures by default.
        const TSignatureVerdict verdict = VerdictOfGpgvStatus(c.status, kNow);
        EXPECT_EQ(verdict.state, c.state) << c.what;
        EXPECT_EQ(verdict.signer, c.signer) << c.what;
        EXPECT_EQ(verdict.key, c.key) << c.what;
    }
}
