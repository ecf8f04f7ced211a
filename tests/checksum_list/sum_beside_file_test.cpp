// The sum found beside a download: which of its neighbours lists it, the strongest sum,
// and neighbours that must not be read (FIFOs, folders, what lies beyond a list's head).
#include "scratch_folder.h"

#include "checksum_list/sum_beside_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kMD5(32, 'a');
const std::string kSha1(40, 'b');
const std::string kSha256(64, 'c');
const std::string kSha512(128, 'd');
const std::string kOther256(64, 'e');

struct TNeighbour {
    std::string name;
    std::string bytes; // a name ending in "/" is a folder; "|" a FIFO
};

struct TBesideCase {
    const char* what;
    std::vector<TNeighbour> neighbours;
    std::optional<TListedSum> expected;
};

std::string Entry(const std::string& sum, const std::string& name) {
    return sum + "  " + name + "\n";
}

class SumBesideFileTest : public TScratchFolderTest {};

} // namespace

void PrintTo(const TListedSum& sum, std::ostream* out) {
    *out << AlgorithmName(sum.algorithm) << " " << sum.digits << " from " << sum.listName;
}

TEST_F(SumBesideFileTest, FindsTheStrongestSumListedForTheFile) {
    using A = TChecksumAlgorithm;
    const std::string others = Entry(kOther256, "y.iso") + Entry(kOther256, "x.iso.zsync");
    const TBesideCase cases[] = {
        {"nothing beside it", {}, std::nullopt},
        {"its own list",
         {{"x.iso.sha256", Entry(kSha256, "x.iso")}},
         TListedSum{A::SHA256, kSha256, "x.iso.sha256"}},
        {"its own list holding the sum alone",
         {{"x.iso.sha256", kSha256 + " \n"}},
         TListedSum{A::SHA256, kSha256, "x.iso.sha256"}},
        {"its own list naming another file",
         {{"x.iso.sha256", Entry(kSha256, "y.iso")}},
         std::nullopt},
        {"a folder's list among others",
         {{"SHA256SUMS", others + kSha256 + " *x.iso\n" + others}},
         TListedSum{A::SHA256, kSha256, "SHA256SUMS"}},
        {"a folder's list naming it ./x.iso",
         {{"sha256sums", Entry(kSha256, "./x.iso")}},
         TListedSum{A::SHA256, kSha256, "sha256sums"}},
        {"a folder's list not listing it", {{"SHA256SUMS", others}}, std::nullopt},
        {"a tagged line in CHECKSUM",
         {{"CHECKSUM", "SHA256 (x.iso) = " + kSha256 + "\n"}},
         TListedSum{A::SHA256, kSha256, "CHECKSUM"}},
        {"MD5SUMS and SHA512SUMS",
         {{"MD5SUMS", Entry(kMD5, "x.iso")}, {"SHA512SUMS", Entry(kSha512, "x.iso")}},
         TListedSum{A::SHA512, kSha512, "SHA512SUMS"}},
        {"SHA-1 and MD5 of its own",
         {{"x.iso.md5", kMD5}, {"x.iso.sha1", kSha1}},
         TListedSum{A::SHA1, kSha1, "x.iso.sha1"}},
        {"B2SUMS",
         {{"B2SUMS", Entry(kSha512, "x.iso")}},
         TListedSum{A::BLAKE2b512, kSha512, "B2SUMS"}},
        {"SHA-512 before BLAKE2b of the same strength",
         {{"B2SUMS", Entry(kSha512, "x.iso")}, {"x.iso.sha512", Entry(kSha512, "x.iso")}},
         TListedSum{A::SHA512, kSha512, "x.iso.sha512"}},
        {"any *.md5 listing it",
         {{"release.md5", Entry(kMD5, "x.iso")}},
         TListedSum{A::MD5, kMD5, "release.md5"}},
        {"a list of another name", {{"sums.txt", Entry(kSha256, "x.iso")}}, std::nullopt},
        {"a FIFO named SHA256SUMS", {{"SHA256SUMS", "|"}}, std::nullopt},
        {"a folder named SHA256SUMS", {{"SHA256SUMS", "/"}}, std::nullopt},
        {"a FIFO before a list",
         {{"x.iso.sha512", "|"}, {"MD5SUMS", Entry(kMD5, "x.iso")}},
         TListedSum{A::MD5, kMD5, "MD5SUMS"}},
    };
    for (const TBesideCase& c : cases) {
        TScratchFolder scratch;
        const fs::path folder = scratch.Path();
        scratch.Write("x.iso", "data");
        for (const TNeighbour& neighbour : c.neighbours) {
            if (neighbour.bytes == "/")
                fs::create_directory(folder / neighbour.name);
            else if (neighbour.bytes == "|")
                ASSERT_EQ(::mkfifo((folder / neighbour.name).c_str(), 0600), 0);
            else
                scratch.Write(neighbour.name, neighbour.bytes);
        }
        const std::optional<TListedSum> found = SumBesideFile((folder / "x.iso").string());
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST_F(SumBesideFileTest, ReadsOnlyTheHeadOfAHugeList) {
    // 50 MB of other files' lines; x.iso is listed first in one list and last in the other.
    std::string others;
    while (others.size() < 50'000'000)
        others += Entry(kOther256, "other-" + std::to_string(others.size()) + ".iso");
    Write("first/SHA256SUMS", Entry(kSha256, "x.iso") + others);
    Write("last/SHA256SUMS", others + Entry(kSha256, "x.iso"));
    EXPECT_EQ(SumBesideFile((folder_ / "first/x.iso").string()),
              (TListedSum{TChecksumAlgorithm::SHA256, kSha256, "SHA256SUMS"}));
    EXPECT_EQ(SumBesideFile((folder_ / "last/x.iso").string()), std::nullopt);
}

TEST_F(SumBesideFileTest, AListNamedForTheFile) {
    const std::string list = Write("x.iso.sha256", Entry(kSha256, "x.iso"));
    EXPECT_EQ(SumListedFor(list, "x.iso"),
              (TListedSum{TChecksumAlgorithm::SHA256, kSha256, "x.iso.sha256"}));
    EXPECT_EQ(SumListedFor(list, "y.iso"), std::nullopt);
}

// "SUM abc.iso", with one blank or a tab, lists abc.iso, as sha256sum -c reads it: its sum
// is never offered for bc.iso, which the fixed columns would read.
TEST_F(SumBesideFileTest, OneBlankOrTabBeforeTheNameListsTheWholeName) {
    for (const char* between : {" ", "\t"}) {
        SCOPED_TRACE(std::string("between: ") + between);
        Write("SHA256SUMS", kSha256 + between + "abc.iso\n");
        EXPECT_EQ(SumBesideFile((folder_ / "abc.iso").string()),
                  (TListedSum{TChecksumAlgorithm::SHA256, kSha256, "SHA256SUMS"}));
        EXPECT_EQ(SumBesideFile((folder_ / "bc.iso").string()), std::nullopt);
    }
}
