// Lists as other checksum tools write them, made by this machine's md5sum, verify on the
// "Compare from MD5 File" tab with every entry matching; rows say in words why a line
// failed; a giant line is one row with a short caption.
#include "digest/md5_2.h"
#include "gui/text/visible_text.h"
#include "known_sums.h"
#include "nettle_sha.h"
#include "verify_tab_fixture.h"

#include <QFile>
#include <QLabel>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class VerifyListForms : public TVerifyTabFixture {
protected:
    std::string Folder() const { return PathBytes(folder_.path()); }
    // A file for each name, holding its name ("empty" holds nothing).
    void WriteNamedFiles(const std::vector<std::string>& names) const {
        for (const std::string& name : names) {
            std::FILE* file = std::fopen((Folder() + "/" + name).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            if (name != "empty")
                std::fputs(name.c_str(), file);
            std::fclose(file);
        }
    }
};

} // namespace

TEST_F(VerifyListForms, ListsMadeByMD5sumVerifyWithoutAFailure) {
    if (QStandardPaths::findExecutable(QStringLiteral("md5sum")).isEmpty())
        GTEST_SKIP() << "md5sum is not installed";
    // md5sum escapes the names with a backslash, a line feed or a carriage return.
    const std::vector<std::string> names = {
        "plain.txt", "with blanks.txt", "back\\slash.txt", "line\nfeed.txt", "carriage\rreturn.txt",
        "#hash.txt", ";semicolon.txt",  "MD5 (x) = y",     "empty"};
    std::vector<TRowSeen> expected;
    WriteNamedFiles(names);
    for (const std::string& name : names) {
        // A row shows control characters by their code.
        expected.push_back({VisibleText(QString::fromStdString(name)), QStringLiteral("OK")});
    }
    std::sort(expected.begin(), expected.end(),
              [](const TRowSeen& a, const TRowSeen& b) { return a.caption < b.caption; });
    ShowMainWindow();
    for (const std::string options : {"", "--tag", "--binary", "--tag --binary"}) {
        SCOPED_TRACE("md5sum " + options);
        // The list lies beside the files; the last one and a dotted name stay out of the "*".
        const std::string command = "cd '" + Folder() + "' && rm -f MD5SUMS && md5sum " + options +
                                    " -- * > .made && mv .made MD5SUMS";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        VerifyFile(QStringLiteral("MD5SUMS"));
        std::vector<TRowSeen> rows = Rows();
        std::sort(rows.begin(), rows.end(),
                  [](const TRowSeen& a, const TRowSeen& b) { return a.caption < b.caption; });
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(Status(), QStringLiteral("9 files compared: 0 failed"));
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(VerifyListForms, ListsMadeByTheOtherSumToolsVerifyWithoutAFailure) {
    const std::vector<std::string> names = {"plain.txt", "with blanks.txt", "back\\slash.txt",
                                            "line\nfeed.txt", "empty"};
    WriteNamedFiles(names);
    ShowMainWindow();
    const struct {
        const char* tool;
        const char* list;
        const char* algorithm;
    } tools[] = {
        {"sha1sum", "SHA1SUMS", "SHA-1"},       {"sha224sum", "x.sha224", "SHA-224"},
        {"sha256sum", "SHA256SUMS", "SHA-256"}, {"sha384sum", "x.sha384", "SHA-384"},
        {"sha512sum", "SHA512SUMS", "SHA-512"}, {"b2sum", "B2SUMS", "BLAKE2b-512"},
    };
    for (const auto& each : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(each.tool)).isEmpty())
            GTEST_SKIP() << each.tool << " is not installed";
        std::vector<TRowSeen> expected;
        for (const std::string& name : names)
            expected.push_back({VisibleText(QString::fromStdString(name)),
                                QStringLiteral("OK (%1)").arg(QLatin1String(each.algorithm))});
        std::sort(expected.begin(), expected.end(),
                  [](const TRowSeen& a, const TRowSeen& b) { return a.caption < b.caption; });
        for (const std::string options : {"", "--tag"}) {
            SCOPED_TRACE(std::string(each.tool) + " " + options);
            const std::string command = "cd '" + Folder() + "' && " + each.tool + " " + options +
                                        " -- * > .made && mv .made " + each.list;
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            VerifyFile(QString::fromLatin1(each.list));
            std::vector<TRowSeen> rows = Rows();
            std::sort(rows.begin(), rows.end(),
                      [](const TRowSeen& a, const TRowSeen& b) { return a.caption < b.caption; });
            EXPECT_EQ(rows, expected);
            EXPECT_EQ(Status(), QStringLiteral("5 files compared: 0 failed"));
            QFile::remove(QString::fromStdString(Folder() + "/" + each.list));
        }
    }
    EXPECT_TRUE(errors_.empty());
}

// b2sum -l lists of several lengths, plain and tagged, named for BLAKE2b or not: each row
// names the length that matched, and a damaged file fails (under SHA-512, which 128
// untagged digits in a list not named for BLAKE2b are first).
TEST_F(VerifyListForms, ListsMadeByB2sumOfEveryLengthNameTheirLength) {
    if (QStandardPaths::findExecutable(QStringLiteral("b2sum")).isEmpty())
        GTEST_SKIP() << "b2sum is not installed";
    ShowMainWindow();
    for (const char* bits : {"160", "256", "512"}) {
        for (const std::string options : {"", "--tag"}) {
            for (const std::string list : {"B2SUMS", "x.b2", "CHECKSUMS"}) {
                const bool untaggedUnnamed = options.empty() && list == "CHECKSUMS";
                if (untaggedUnnamed && std::string(bits) != "512")
                    continue; // read as SHA's sums of their length
                SCOPED_TRACE(list + " -l " + bits + " " + options);
                WriteNamedFiles({"plain.txt", "with blanks.txt", "empty"});
                const std::string command = "cd '" + Folder() + "' && b2sum -l " + bits + " " +
                                            options + " -- * > .made && mv .made " + list +
                                            " && printf damaged > plain.txt";
                ASSERT_EQ(std::system(command.c_str()), 0) << command;
                VerifyFile(QString::fromStdString(list));
                const QString algorithm = QStringLiteral("BLAKE2b-%1").arg(QLatin1String(bits));
                const QString failedUnder = untaggedUnnamed ? QStringLiteral("SHA-512") : algorithm;
                const std::vector<TRowSeen> expected = {
                    {"empty", QStringLiteral("OK (%1)").arg(algorithm)},
                    {"plain.txt", QStringLiteral("Different sum (%1)").arg(failedUnder)},
                    {"with blanks.txt", QStringLiteral("OK (%1)").arg(algorithm)},
                };
                EXPECT_EQ(Rows(), expected);
                EXPECT_EQ(Status(), QStringLiteral("3 files compared: 1 failed"));
                QFile::remove(QString::fromStdString(Folder() + "/" + list));
            }
        }
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(VerifyListForms, NotALineInAListOfOtherSumsIsNotAChecksumLine) {
    MakeFile(QStringLiteral("abc.txt"), "abc");
    const std::string sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    MakeFile(QStringLiteral("SHA256SUMS"), sha256 + "  abc.txt\n" + sha256.substr(1) +
                                               "  abc.txt\nSHA256 (abc.txt)= " + sha256 +
                                               "\nabc.txt 352441C2\n");
    MakeFile(QStringLiteral("x.sfv"), "; crc\nabc.txt 352441C2\nabc.txt 352441C3\n");
    ShowMainWindow();
    VerifyFile(QStringLiteral("SHA256SUMS"));
    const std::vector<TRowSeen> expected = {
        {"abc.txt", "OK (SHA-256)"},
        // Read in columns, from character 35.
        {"361a396177a9cb410ff61f20015ad  abc.txt", "Not a checksum line"},
        {"414140de5dae2223b00361a396177a9cb410ff61f20015ad", "Not a checksum line"},
        {"", "Not a checksum line"},
    };
    EXPECT_EQ(Rows(), expected);
    VerifyFile(QStringLiteral("x.sfv"));
    const std::vector<TRowSeen> sfv = {{"abc.txt", "OK (CRC-32)"},
                                       {"abc.txt", "Different sum (CRC-32)"}};
    EXPECT_EQ(Rows(), sfv);
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(VerifyListForms, RowsSayWhyALineFailed) {
    MakeFile(QStringLiteral("abc.txt"), "abc");
    MakeFile(QStringLiteral("list.md5"),
             "# made by a script\n"
             "MD5 (abc.txt) = " +
                 kAbcSum +
                 "\n"
                 "MD5(abc.txt)= " +
                 kEmptySum +
                 "\n"
                 "MD5 (abc.txt) = " +
                 kAbcSum.substr(1) +
                 "\n"
                 "SHA1 (abc.txt) = a9993e364706816aba3e25717850c26c9cd0d89d\n"
                 "\\" +
                 kAbcSum + "  abc\\t.txt\n" + kAbcSum + " *missing.txt\n");
    ShowMainWindow();
    VerifyFile(QStringLiteral("list.md5"));
    const std::vector<TRowSeen> expected = {
        {"abc.txt", "OK"},
        {"abc.txt", "Different sum"},
        {"63f7d28e17f72", "Not an MD5 line"}, // read in columns, from character 35
        {"abc.txt", "OK (SHA-1)"},
        {" abc\\t.txt", "Not an MD5 line"},
        {"missing.txt", "File not found"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("6 files compared: 4 failed"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(VerifyListForms, AGiantLineIsOneRowWithAShortCaption) {
    MakeFile(QStringLiteral("abc.txt"), "abc");
    MakeFile(QStringLiteral("giant.md5"),
             kEmptySum + " *" + std::string(20'000'000, 'a') + "\r\n" + kAbcSum + " *abc.txt");
    ShowMainWindow();
    VerifyFile(QStringLiteral("giant.md5"));
    const std::vector<TRowSeen> expected = {
        {QString(4095, QLatin1Char('a')) + QChar(0x2026), "File not found"},
        {"abc.txt", "OK"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
    EXPECT_TRUE(errors_.empty());
}

// A single blank or tab between the sum and the name: the name is all that follows it, as
// md5sum -c and sha256sum -c read it. Here abc.iso is damaged and bc.iso, the name that the
// fixed columns would read, holds the listed bytes: only the damaged file may be checked.
TEST_F(VerifyListForms, OneBlankOrTabBeforeTheNameNamesTheWholeName) {
    MakeFile(QStringLiteral("abc.iso"), "abc, damaged");
    MakeFile(QStringLiteral("bc.iso"), "abc");
    const std::string sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    ShowMainWindow();
    const struct {
        const char* tool;
        const char* list;
        std::string sum;
    } lists[] = {{"md5sum", "MD5SUMS", kAbcSum}, {"sha256sum", "SHA256SUMS", sha256}};
    for (const auto& each : lists) {
        const bool hasTool = !QStandardPaths::findExecutable(QLatin1String(each.tool)).isEmpty();
        for (const std::string between : {" ", "\t", "  ", " *", "\t*", " \t"}) {
            const std::string line = each.sum + between + "abc.iso";
            SCOPED_TRACE(std::string(each.tool) + " list line: " + line);
            MakeFile(QString::fromLatin1(each.list), line + "\n");
            VerifyFile(QString::fromLatin1(each.list));
            const std::vector<TRowSeen> rows = Rows();
            ASSERT_EQ(rows.size(), 1u);
            const bool passed = rows[0].words.startsWith(QStringLiteral("OK"));
            EXPECT_FALSE(passed) << rows[0].caption.toStdString();
            if (!hasTool)
                continue;
            // The same bytes checked by the tool: the same name, and a failure too.
            const std::string command =
                "cd '" + Folder() + "' && " + each.tool + " -c " + each.list + " 2>/dev/null";
            std::FILE* pipe = ::popen(command.c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            char said[256] = {};
            const std::size_t got = std::fread(said, 1, sizeof said - 1, pipe);
            const int status = ::pclose(pipe);
            const std::string out(said, got);
            EXPECT_NE(status, 0) << out;
            EXPECT_EQ(
                VisibleText(QString::fromStdString(out.substr(0, out.rfind(": ")))).toStdString(),
                rows[0].caption.toStdString());
        }
    }
    EXPECT_TRUE(errors_.empty());
}

namespace {

std::string Sha256Of(const std::string& bytes) {
    const std::vector<std::uint8_t> digest = NettleShaDigest(TChecksumAlgorithm::SHA256, bytes);
    return BytesToHex(digest.data(), digest.size());
}

} // namespace

// Fedora's CHECKSUM is clearsigned: the armour, its header and the signature are no
// entries, a dash-escaped line is read without its escape, and nothing after the signature
// is read.
TEST_F(VerifyListForms, AClearsignedListIsTheListInsideItsArmour) {
    WriteNamedFiles({"x.iso", "-y.sfv"});
    const std::string sha256OfXIso =
        "ba3c2d8a4ff4c4e1b8d3e7d65ee1a9f3d8a2a3f0d0a98ad4d0c78c8cf4bd4b5a"; // not its sum
    const std::string message = "-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA256\r\n\r\n"
                                "# x.iso: 5 bytes\r\nSHA256 (x.iso) = " +
                                Sha256Of("x.iso") +
                                "\r\n- -----BEGIN PGP SIGNATURE-----\r\n"
                                "-----BEGIN PGP SIGNATURE-----\r\n\r\niHUEARYIAB0WIQQ\r\n=zb/o\r\n"
                                "-----END PGP SIGNATURE-----\r\nSHA256 (x.iso) = " +
                                sha256OfXIso + "\r\n";
    std::FILE* file = std::fopen((Folder() + "/CHECKSUM").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(message.c_str(), file);
    std::fclose(file);
    ShowMainWindow();
    VerifyFile(QStringLiteral("CHECKSUM"));
    // The escaped line is a line of the list like any other that is no checksum line.
    EXPECT_EQ(Rows(),
              (std::vector<TRowSeen>{{QStringLiteral("x.iso"), QStringLiteral("OK (SHA-256)")},
                                     {QString(), QStringLiteral("Not an MD5 line")}}));
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
}
