// Where a signature is found for a list, for a download, and a picked file taken as one.
#include "scratch_folder.h"

#include "signature/signature_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Small samples of each signature format are written to a scratch folder, and the lookups are
// asked what they find there. DetachedSignatureKind and IsClearsigned judge by contents, whereas
// SignatureOfList and SignatureOverFile go from a file to the signature beside it, and
// SignatureFile goes from a picked signature back to its file. A find carries the kind, the
// signature's path and the signed file's path. None of the samples would verify: finding a
// signature and checking it are separate steps.
const std::string kArmoured =
    "-----BEGIN PGP SIGNATURE-----\n\niHUE\n-----END PGP SIGNATURE-----\n";
// Just the beginning of a binary signature, which is enough to tell its kind.
const std::string kBinary = "\x88\x75\x04\x00";
const std::string kMinisign = "untrusted comment: signature\nRUQ=\ntrusted comment: t\nAA==\n";
// Opens with the same words as minisign's, so the first words alone cannot tell the two apart.
const std::string kSignify = "untrusted comment: verify with key.pub\nRWQ=\n";
const std::string kClearsigned = "-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA256\r\n\r\nx\r\n";

using SignatureFiles = TScratchFolderTest;

} // namespace

TEST_F(SignatureFiles, TellsASignatureByWhatItHolds) {
    EXPECT_EQ(DetachedSignatureKind(Write("a", kArmoured)), TSignatureKind::OpenPgp);
    EXPECT_EQ(DetachedSignatureKind(Write("b", kBinary)), TSignatureKind::OpenPgp);
    EXPECT_EQ(DetachedSignatureKind(Write("c", kMinisign)), TSignatureKind::Minisign);
    EXPECT_EQ(DetachedSignatureKind(Write("d", kSignify)), TSignatureKind::Signify);
    EXPECT_EQ(DetachedSignatureKind(Write("e", "900150983cd24fb0d6963f7d28e17f72  abc\n")),
              std::nullopt);
    EXPECT_EQ(DetachedSignatureKind(Write("f", "")), std::nullopt);
    EXPECT_TRUE(IsClearsigned(Write("g", kClearsigned)));
    // A byte order mark before the header and a space after it are tolerated; other text on that
    // line, or a line before it, is not.
    EXPECT_TRUE(IsClearsigned(Write("h", "\xEF\xBB\xBF-----BEGIN PGP SIGNED MESSAGE----- \nx")));
    EXPECT_FALSE(IsClearsigned(Write("i", "-----BEGIN PGP SIGNED MESSAGE-----x\n")));
    EXPECT_FALSE(IsClearsigned(Write("j", "x\n" + kClearsigned)));
}

// The files are added from the last choice to the first and none is removed, so each step shows
// the new one winning over those already there.
TEST_F(SignatureFiles, FindsAListsSignatureInItsOrder) {
    const std::string list = Write("SHA256SUMS", "sums\n");
    EXPECT_EQ(SignatureOfList(list), std::nullopt);
    Write("SHA256SUMS.minisig", kMinisign);
    EXPECT_EQ(SignatureOfList(list),
              (TFoundSignature{TSignatureKind::Minisign, list + ".minisig", list}));
    Write("SHA256SUMS.sig", kSignify);
    EXPECT_EQ(SignatureOfList(list),
              (TFoundSignature{TSignatureKind::Signify, list + ".sig", list}));
    Write("SHA256SUMS.gpg", kBinary);
    EXPECT_EQ(SignatureOfList(list),
              (TFoundSignature{TSignatureKind::OpenPgp, list + ".gpg", list}));
    // A clearsigned list is its own signature, before any beside it.
    Write("SHA256SUMS", kClearsigned);
    // Both paths are the list, since the signature and the signed text share one file.
    EXPECT_EQ(SignatureOfList(list), (TFoundSignature{TSignatureKind::OpenPgpInline, list, list}));
}

TEST_F(SignatureFiles, FindsWhatIsNoSignatureUnderASignaturesNameSoThatItsCheckFails) {
    const std::string list = Write("SHA256SUMS", "sums\n");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a lookup
    // that read the contents this way would hang.
    ASSERT_EQ(::mkfifo((folder_ / "SHA256SUMS.sign").c_str(), 0600), 0);
    EXPECT_EQ(SignatureOfList(list),
              (TFoundSignature{TSignatureKind::OpenPgp, list + ".sign", list}));
    const std::string file = Write("x.iso", "image");
    Write("x.iso.minisig", "garbage");
    EXPECT_EQ(SignatureOverFile(file),
              (TFoundSignature{TSignatureKind::Minisign, file + ".minisig", file}));
    // A folder under that name is not.
    std::filesystem::create_directory(folder_ / "SHA256SUMS.gpg");
    // The folder is passed over and the search goes on to the FIFO, which still lies there.
    EXPECT_EQ(SignatureOfList(list)->signaturePath, list + ".sign");
}

TEST_F(SignatureFiles, FindsADownloadsOwnSignatureButNotAListsName) {
    const std::string file = Write("x.iso", "image");
    Write("x.iso.gpg", kBinary); // a list's signature name, not a download's
    EXPECT_EQ(SignatureOverFile(file), std::nullopt);
    // The .gpg file remains beside it, so the name alone decides which of the two is taken.
    Write("x.iso.asc", kArmoured);
    EXPECT_EQ(SignatureOverFile(file),
              (TFoundSignature{TSignatureKind::OpenPgp, file + ".asc", file}));
}

// The signed file is the signature's name without its ending, SHA256SUMS.gpg giving SHA256SUMS,
// and it must exist in the same folder. Armoured text under .gpg is accepted, so the ending does
// not have to match the encoding.
TEST_F(SignatureFiles, TakesAPickedSignatureAsTheSignatureOfTheFileItNames) {
    const std::string list = Write("SHA256SUMS", "sums\n");
    const std::string signature = Write("SHA256SUMS.gpg", kArmoured);
    EXPECT_EQ(SignatureFile(signature),
              (TFoundSignature{TSignatureKind::OpenPgp, signature, list}));
    // Nothing beside it to sign, or no signature's name: no signature.
    EXPECT_EQ(SignatureFile(Write("MD5SUMS.gpg", kArmoured)), std::nullopt);
    // The contents are a proper signature in both cases, so the refusal comes from the name: .txt
    // is no signature's ending, and .gpg alone leaves no file name.
    EXPECT_EQ(SignatureFile(Write("SHA256SUMS.txt", kArmoured)), std::nullopt);
    EXPECT_EQ(SignatureFile(Write(".gpg", kArmoured)), std::nullopt);
}
