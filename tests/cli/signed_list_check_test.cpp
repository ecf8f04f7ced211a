// --check on signed lists: with --verify-signature, the signature first, its signer or
// what is wrong on standard error, and no file hashed unless it is good; without it,
// exactly what sha256sum -c does, also for a clearsigned list.
#include "check_process.h"
#include "signed_downloads.h"
#include "text_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const std::string kProgram = ProgramForChildren(MKSUMW_PROGRAM, MKSUMW_WINDOW_MODULE);

struct TSignedCase {
    const char* folder;
    const char* list;
    int status;      // with --verify-signature
    std::string err; // its first words on standard error, after "MKSUMW: "
};

class SignedListCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("GNUPGHOME", (folder_ + "/gnupg").c_str(), 1);
        if (const std::string why = WhyChildrenCannotRun(kProgram, folder_); !why.empty())
            GTEST_SKIP() << why;
    }
    std::string In(const char* folder) const { return folder_ + "/" + folder; }

    const std::string folder_ = SignedDownloads();
};

} // namespace

TEST_F(SignedListCheck, ChecksTheSignatureFirstAndHashesNothingUnlessItIsGood) {
    const std::vector<TSignedCase> cases = {
        {"good", "SHA256SUMS", 0, "SHA256SUMS is signed by Good Signer <good@example.com>, key "},
        {"good", "SHA256SUMS.gpg", 0, "SHA256SUMS is signed by Good Signer"},
        {"subkey", "SHA256SUMS", 0, "SHA256SUMS is signed by Sub Signer <sub@example.com>"},
        {"clearsigned", "CHECKSUM", 0, "CHECKSUM is signed by Good Signer"},
        {"minisign", "SHA256SUMS", 0, "SHA256SUMS is signed by the key in minisign.pub"},
        {"changed", "SHA256SUMS", 1, "The signature does not match: SHA256SUMS was changed"},
        {"another", "SHA256SUMS", 1, "The signature does not match"},
        {"unknown", "SHA256SUMS", 1, "SHA256SUMS is signed by key "},
        {"expired", "SHA256SUMS", 1, "SHA256SUMS is signed by Expired Signer"},
        {"revoked", "SHA256SUMS", 1, "SHA256SUMS is signed by Revoked Signer"},
        {"future", "SHA256SUMS", 1, "The signature of SHA256SUMS is dated in the future"},
        {"garbage", "SHA256SUMS", 1, "SHA256SUMS.gpg is not a signature of SHA256SUMS"},
        {"huge", "SHA256SUMS", 1, "Cannot read the signature SHA256SUMS.gpg: it is too large"},
        {"fifo", "SHA256SUMS", 1, "Cannot read the signature SHA256SUMS.gpg: it is not a regular"},
        {"appended", "CHECKSUM", 1, "Cannot read the signature CHECKSUM: more text follows"},
        {"unsigned", "SHA256SUMS", 1, "SHA256SUMS is not signed"},
    };
    for (const TSignedCase& c : cases) {
        const TProcessResult run = RunProcess(
            kProgram,
            {"--check", "--verify-signature", "--key-file", folder_ + "/keys/minisign.pub", c.list},
            In(c.folder));
        EXPECT_EQ(run.status, c.status) << c.folder;
        EXPECT_TRUE(run.err.starts_with("MKSUMW: " + c.err)) << c.folder << ": " << run.err;
        EXPECT_EQ(run.out, c.status == 0 ? "x.iso: OK\n" : "") << c.folder;
        // One line and nothing else when it fails (the armour of a clearsigned list, read
        // as sha256sum reads it, is warned about after a good one).
        if (c.status != 0) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.folder << run.err;
        }
    }
    // A key file given for the run serves it.
    const TProcessResult withKey = RunProcess(
        kProgram,
        {"-c", "--verify-signature", "--key-file=" + folder_ + "/keys/unknown.asc", "SHA256SUMS"},
        In("unknown"));
    EXPECT_EQ(withKey.status, 0) << withKey.err;
    EXPECT_TRUE(withKey.err.starts_with("MKSUMW: SHA256SUMS is signed by Unknown Signer"));
    // Standard input has no signature.
    const TProcessResult piped =
        RunProcess(kProgram, {"-c", "--verify-signature"}, In("good"), "x  x.iso\n");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out, "");
}

TEST_F(SignedListCheck, WithoutTheOptionReadsSignedListsAsSha256sumDoes) {
    for (const auto& [folder, list] :
         std::vector<std::pair<const char*, const char*>>{{"good", "SHA256SUMS"},
                                                          {"changed", "SHA256SUMS"},
                                                          {"clearsigned", "CHECKSUM"},
                                                          {"appended", "CHECKSUM"}}) {
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"-c"}, {"-c", "-w"}, {"-c", "--strict"}}) {
            std::vector<std::string> arguments = options;
            arguments.push_back(list);
            const TProcessResult ours = RunProcess(kProgram, arguments, In(folder));
            const TProcessResult theirs = RunProcess("sha256sum", arguments, In(folder));
            EXPECT_PRED_FORMAT2(SameText, ours.out, theirs.out) << folder << options.size();
            // Before its first checksum line, a list whose name says no algorithm is
            // warned about as md5sum -c would warn.
            EXPECT_PRED_FORMAT2(SameText, Replaced(ours.err, "MD5 checksum", "SHA256 checksum"),
                                Replaced(theirs.err, "sha256sum", "MKSUMW"))
                << folder;
            EXPECT_EQ(ours.status, theirs.status) << folder;
        }
    }
}
