// minisign's and signify's key and signature files, read as their tools write them.
#include "signed_downloads.h"

#include "signature/ed25519_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Keys and signatures are parsed from text, partly from a fixed key and partly from files that the
// real tools wrote. The tests then compare the parsed parts with each other and with what the
// tools say in their comments. A text that does not fit the format gives nullopt instead of a
// partial result.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// 56 base64 characters without padding, thus 42 bytes: a two-byte algorithm mark, the eight-byte
// key number and the 32-byte key.
const std::string kKey = "RWSmvZ0zMHhfmpqtyCfi2dZCq4G6KokV5EigQxzrmUS/mURbf0mnShvw";

} // namespace

TEST(Ed25519Files, ReadsAKeyWithItsCommentOrAlone) {
    const auto key = ReadEd25519PublicKey(
        "untrusted comment: minisign public key 9A5F7830339DBDA6\n" + kKey + "\n");
    ASSERT_TRUE(key);
    // The number is shown with its last stored byte first: the key holds A6 BD 9D 33 30 78 5F 9A.
    EXPECT_EQ(KeyNumberText(key->number), "9A5F7830339DBDA6");
    EXPECT_EQ(ReadEd25519PublicKey(kKey)->key, key->key);
    // The key's number is the one minisign names in its comment, where it leaves out
    // leading zeros (one key in sixteen has one).
    const std::string minisignKey = FileText(SignedDownloads() + "/keys/minisign.pub");
    const auto made = ReadEd25519PublicKey(minisignKey);
    ASSERT_TRUE(made);
    std::string number = KeyNumberText(made->number);
    // Keeps the last digit even if the number were all zeros: find_first_not_of then gives npos,
    // and the minimum limits the erasing to size - 1.
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    EXPECT_NE(minisignKey.find("minisign public key " + number + "\n"), std::string::npos)
        << minisignKey;
}

TEST(Ed25519Files, RefusesWhatIsNotOfTheFormat) {
    // Each text breaks one thing: no text, no key line, 39 bytes instead of 42, 45 bytes, another
    // algorithm mark, and a character outside base64 at the right length.
    for (const std::string& text : std::vector<std::string>{
             std::string(), "untrusted comment: x\n", "untrusted comment: x\n" + kKey.substr(4),
             "untrusted comment: x\n" + kKey + "AAAA", "untrusted comment: x\nRV" + kKey.substr(2),
             "untrusted comment: x\n" + kKey.substr(0, kKey.size() - 1) + "!"})
        EXPECT_EQ(ReadEd25519PublicKey(text), std::nullopt) << text;
    // A signature's line holds 74 bytes; a key's 42 are no signature.
    EXPECT_EQ(ReadEd25519Signature("untrusted comment: x\n" + kKey + "\n"), std::nullopt);
}

TEST(Ed25519Files, ReadsMinisignsAndSignifysSignatures) {
    const std::string folder = SignedDownloads();
    const auto minisign = ReadEd25519Signature(FileText(folder + "/minisign/SHA256SUMS.minisig"));
    ASSERT_TRUE(minisign);
    // The two formats differ here: minisign signs a hash of the file and adds a trusted comment,
    // signify signs the file itself and has no such comment.
    EXPECT_TRUE(minisign->prehashed);
    ASSERT_TRUE(minisign->trustedComment);
    EXPECT_TRUE(minisign->trustedComment->starts_with("timestamp:"));
    const auto signify = ReadEd25519Signature(FileText(folder + "/signify/SHA256SUMS.sig"));
    ASSERT_TRUE(signify);
    EXPECT_FALSE(signify->prehashed);
    EXPECT_FALSE(signify->trustedComment);
    // The number in a signature is what links it to its public key.
    EXPECT_EQ(signify->number,
              ReadEd25519PublicKey(FileText(folder + "/keys/signify.pub"))->number);
}
