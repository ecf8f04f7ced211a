// The whole check of each signed download, beside the verdict of the signature's own tool
// (gpgv, minisign -V, signify -V) on the same files.
#include "scratch_folder.h"
#include "signature_tools.h"
#include "signed_downloads.h"

#include "signature/signature_check.h"
#include "signature/signature_files.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using S = TSignatureState;

enum class TWhere { List, Clearsigned, Image };

struct TCheckCase {
    const char* folder;
    TWhere where;
    S state;
    // What the signature's own tool says of the same files; empty where no tool is asked
    // (a FIFO would hold it, and a huge file gives nothing to compare).
    std::string reference;
};

class SignatureCheck : public ::testing::Test {
protected:
    TSignatureKeys Keys() const {
        TSignatureKeys keys;
        keys.gnupgHome = folder_ + "/gnupg";
        keys.keyFiles = {folder_ + "/keys/minisign.pub"};
        keys.signifyKeyFolder = folder_ + "/keys";
        return keys;
    }
    std::optional<TFoundSignature> Found(const TCheckCase& c) const {
        const std::string in = folder_ + "/" + c.folder + "/";
        switch (c.where) {
        case TWhere::List:
            return SignatureOfList(in + "SHA256SUMS");
        case TWhere::Clearsigned:
            return SignatureOfList(in + "CHECKSUM");
        case TWhere::Image:
            return SignatureOverFile(in + "x.iso");
        }
        return std::nullopt;
    }

    const std::string folder_ = SignedDownloads();
};

} // namespace

TEST_F(SignatureCheck, GivesTheVerdictOfTheSignaturesOwnTool) {
    const std::vector<TCheckCase> cases = {
        {"good", TWhere::List, S::Good, "GOODSIG"},
        {"changed", TWhere::List, S::Bad, "BADSIG"},
        {"unknown", TWhere::List, S::UnknownKey, "NO_PUBKEY"},
        {"expired", TWhere::List, S::ExpiredKey, "EXPKEYSIG"},
        {"revoked", TWhere::List, S::RevokedKey, "REVKEYSIG"},
        {"subkey", TWhere::List, S::Good, "GOODSIG"},
        // gpgv takes a date ahead of the clock; we do not.
        {"future", TWhere::List, S::FutureSignature, "GOODSIG"},
        {"sha1", TWhere::List, S::WeakAlgorithm, "Invalid digest algorithm"},
        {"clearsigned", TWhere::Clearsigned, S::Good, "GOODSIG"},
        {"image", TWhere::Image, S::Good, "GOODSIG"},
        {"another", TWhere::List, S::Bad, "BADSIG"},
        {"garbage", TWhere::List, S::NotASignature, "exit 2"},
        // Signatures enough to keep gpgv busy for seconds are not given to it.
        {"many", TWhere::List, S::Unreadable, "GOODSIG"},
        // gpgv checks the signed text; the text added after it would not be read.
        {"appended", TWhere::Clearsigned, S::Unreadable, "GOODSIG"},
        {"huge", TWhere::List, S::Unreadable, ""},
        {"fifo", TWhere::List, S::Unreadable, ""},
        {"minisign", TWhere::List, S::Good, "Signature and comment signature verified"},
        {"minisign-changed", TWhere::List, S::Bad, "Signature verification failed"},
        {"minisign-unknown", TWhere::List, S::UnknownKey, "but the key id in the public key is"},
        {"signify", TWhere::List, S::Good, "Signature Verified"},
        {"signify-changed", TWhere::List, S::Bad, "signature verification failed"},
    };
    for (const TCheckCase& c : cases) {
        const std::optional<TFoundSignature> found = Found(c);
        ASSERT_TRUE(found) << c.folder;
        EXPECT_EQ(CheckSignature(*found, Keys()).state, c.state) << c.folder;
        if (!c.reference.empty()) {
            const std::string reference = ToolVerdict(*found);
            EXPECT_NE(reference.find(c.reference), std::string::npos)
                << c.folder << ": " << reference;
        }
    }
    EXPECT_EQ(SignatureOfList(folder_ + "/unsigned/SHA256SUMS"), std::nullopt);
}

TEST_F(SignatureCheck, NamesTheSignerAndThePrimaryKey) {
    const TSignatureVerdict good =
        CheckSignature(*SignatureOfList(folder_ + "/good/SHA256SUMS"), Keys());
    EXPECT_EQ(good.signer, "Good Signer <good@example.com>");
    EXPECT_EQ(good.key, Fingerprint("good@example.com"));
    ASSERT_EQ(good.key.size(), 40u);
    const TSignatureVerdict subkey =
        CheckSignature(*SignatureOfList(folder_ + "/subkey/SHA256SUMS"), Keys());
    EXPECT_EQ(subkey.key, Fingerprint("sub@example.com"));
    const TSignatureVerdict minisign =
        CheckSignature(*SignatureOfList(folder_ + "/minisign/SHA256SUMS"), Keys());
    EXPECT_EQ(minisign.keyFile, "minisign.pub");
    EXPECT_EQ(minisign.key.size(), 16u);
}

TEST_F(SignatureCheck, APickedKeyFileServesThatCheckAloneAndNeverTheUsersKeyring) {
    const std::string keyring = ReadFileBytes(folder_ + "/gnupg/pubring.kbx");
    const TFoundSignature found = *SignatureOfList(folder_ + "/unknown/SHA256SUMS");
    TSignatureKeys keys = Keys();
    keys.keyFiles = {folder_ + "/keys/unknown.asc"};
    const TSignatureVerdict verdict = CheckSignature(found, keys);
    EXPECT_EQ(verdict.state, S::Good);
    EXPECT_EQ(verdict.signer, "Unknown Signer <unknown@example.com>");
    EXPECT_EQ(CheckSignature(found, Keys()).state, S::UnknownKey);
    EXPECT_EQ(ReadFileBytes(folder_ + "/gnupg/pubring.kbx"), keyring);
    // A binary key file serves as well; a file holding no key says so.
    keys.keyFiles = {folder_ + "/keys/good.gpg"};
    EXPECT_EQ(CheckSignature(*SignatureOfList(folder_ + "/good/SHA256SUMS"), keys).state, S::Good);
    TScratchFolder scratch;
    keys.gnupgHome.clear();
    keys.keyFiles = {scratch.Write("broken.asc", "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nxx\n")};
    const TSignatureVerdict broken =
        CheckSignature(*SignatureOfList(folder_ + "/good/SHA256SUMS"), keys);
    EXPECT_EQ(broken.state, S::UnknownKey);
    EXPECT_EQ(broken.detail, "broken.asc holds no OpenPGP public key");
}

TEST_F(SignatureCheck, WithoutAnyKeyringTheKeyIsUnknown) {
    TSignatureKeys keys;
    keys.gnupgHome = folder_ + "/no-such-home";
    EXPECT_EQ(CheckSignature(*SignatureOfList(folder_ + "/good/SHA256SUMS"), keys).state,
              S::UnknownKey);
}
