// The sum found beside a download: which of its neighbours lists it, the strongest sum,
// and neighbours that must not be read (FIFOs, folders, what lies beyond a list's head).
#include "scratch_folder.h"

#include "checksum_list/sum_beside_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <span>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lays out small folders holding a download and possible checksum lists, and compares what
// SumBesideFile offers, and what it reports as disagreeing, with a table. SumBesideDownload builds
// the folder for one row and ExpectSums goes through the rows; the later tests write their own
// folders and call SumBesideFile or SumListedFor directly. The sums are one letter repeated to the
// right length, so only the text of the lists counts: nothing is compared with the download's real
// digest.
const std::string kMD5(32, 'a');
const std::string kSha1(40, 'b');
const std::string kSha256(64, 'c');
const std::string kSha512(128, 'd');
// As long as kSha256 but with other digits, which makes it usable both as another file's sum and
// as a contradicting sum for x.iso.
const std::string kOther256(64, 'e');

// The bytes "/" and "|" are markers, so a neighbour that is a real file cannot have either of them
// as its whole contents.
struct TNeighbour {
    std::string name;
    std::string bytes; // a name ending in "/" is a folder; "|" a FIFO
};

// A row that leaves out disagreeing expects that no contradiction is reported; it is not left
// unchecked.
struct TBesideCase {
    const char* what;
    std::vector<TNeighbour> neighbours;
    std::optional<TListedSum> offered;
    std::optional<TListedSum> disagreeing = std::nullopt;
};

// Two characters stand between sum and name, as md5sum writes a text-mode entry.
std::string Entry(const std::string& sum, const std::string& name) {
    return sum + "  " + name + "\n";
}

class SumBesideFileTest : public TScratchFolderTest {};

} // namespace

// Defined outside the unnamed namespace because googletest finds PrintTo through the namespace of
// the argument's type, and TListedSum is a global one.
void PrintTo(const TListedSum& sum, std::ostream* out) {
    *out << AlgorithmName(sum.algorithm) << " " << sum.digits << " from " << sum.listName;
}

namespace {

// x.iso in a scratch folder among the neighbours given.
TSumBesideFile SumBesideDownload(const std::vector<TNeighbour>& neighbours) {
    // A folder for this call alone, so the lists of one row cannot be found by the next.
    TScratchFolder scratch;
    const fs::path folder = scratch.Path();
    scratch.Write("x.iso", "data");
    for (const TNeighbour& neighbour : neighbours) {
        if (neighbour.bytes == "/")
            fs::create_directory(folder / neighbour.name);
        else if (neighbour.bytes == "|")
            EXPECT_EQ(::mkfifo((folder / neighbour.name).c_str(), 0600), 0);
        else
            scratch.Write(neighbour.name, neighbour.bytes);
    }
    // The result is returned by value, and it has to stand on its own, since the scratch folder
    // object ends with this call.
    return SumBesideFile((folder / "x.iso").string());
}

// Both fields are compared for each row, and a failed row does not stop the ones after it; what
// tells which row it was.
void ExpectSums(std::span<const TBesideCase> cases) {
    for (const TBesideCase& c : cases) {
        const TSumBesideFile found = SumBesideDownload(c.neighbours);
        EXPECT_EQ(found.offered, c.offered) << c.what;
        EXPECT_EQ(found.disagreeing, c.disagreeing) << c.what;
    }
}

} // namespace

TEST_F(SumBesideFileTest, FindsTheStrongestSumListedForTheFile) {
    using A = TChecksumAlgorithm;
    // The name x.iso.zsync begins with x.iso, so a search by prefix would offer kOther256. The
    // last list built from this text holds these lines both before and after the right one.
    const std::string others = Entry(kOther256, "y.iso") + Entry(kOther256, "x.iso.zsync");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a search
    // that opened one in that way would hang the test instead of failing it. The row with a FIFO
    // before MD5SUMS also shows that an unreadable neighbour does not end the search.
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
        {"a clearsigned CHECKSUM: blanks after a name, which the signature leaves out, are "
         "dropped, and what follows the signature is not read",
         {{"CHECKSUM",
           "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\nSHA256 (x.iso) = " + kSha256 +
               "\n" + kSha512 + "  x.iso \t\n-----BEGIN PGP SIGNATURE-----\n\n" +
               "-----END PGP SIGNATURE-----\n" + std::string(128, 'e') + "  x.iso\n"}},
         TListedSum{A::SHA512, kSha512, "CHECKSUM"}},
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
    ExpectSums(cases);
}

// A download "x.iso" and lists named for "X.iso": names are bytes, and a sum listed for
// another file must never be offered for this one.
TEST_F(SumBesideFileTest, TheDownloadsNameMatchesExactly) {
    using A = TChecksumAlgorithm;
    // Letter case counts in the download's part of a name but not in the list's own part:
    // x.iso.SHA256 and Sha256Sums are accepted, while X.iso.sha256 and an entry for X.iso are not.
    const TBesideCase cases[] = {
        {"its own list named for X.iso", {{"X.iso.sha256", kSha256}}, std::nullopt},
        {"its own list named for X.ISO", {{"X.ISO.sha256", Entry(kSha256, "X.ISO")}}, std::nullopt},
        {"its own list with the extension in capitals",
         {{"x.iso.SHA256", kSha256}},
         TListedSum{A::SHA256, kSha256, "x.iso.SHA256"}},
        {"SHA256SUMS listing X.iso", {{"SHA256SUMS", Entry(kSha256, "X.iso")}}, std::nullopt},
        {"sha256sums.txt listing x.iso",
         {{"sha256sums.txt", Entry(kSha256, "x.iso")}},
         TListedSum{A::SHA256, kSha256, "sha256sums.txt"}},
        {"Sha256Sums listing x.iso",
         {{"Sha256Sums", Entry(kSha256, "x.iso")}},
         TListedSum{A::SHA256, kSha256, "Sha256Sums"}},
        {"RELEASE.MD5 listing x.iso",
         {{"RELEASE.MD5", Entry(kMD5, "x.iso")}},
         TListedSum{A::MD5, kMD5, "RELEASE.MD5"}},
    };
    ExpectSums(cases);
}

// Two lists that give different sums for the download: its own list is offered, and the
// other is named so that the user hears of it.
TEST_F(SumBesideFileTest, ListsThatDisagree) {
    using A = TChecksumAlgorithm;
    const TListedSum own{A::SHA256, kSha256, "x.iso.sha256"};
    // The same 64 digits in capitals, to show that letter case alone is no disagreement.
    const std::string upper = [] {
        std::string digits = kSha256;
        for (char& c : digits)
            c = static_cast<char>(std::toupper(c));
        return digits;
    }();
    // The download's own list wins even over a stronger sum: SHA-256 is offered while the SHA-512
    // from CHECKSUM is reported as disagreeing. A weaker sum is passed over in silence, as with
    // MD5SUMS beside a SHA-256 list. When one list names the file twice, the first sum is offered
    // and the second reported.
    const TBesideCase cases[] = {
        {"SHA256SUMS with other digits",
         {{"x.iso.sha256", kSha256}, {"SHA256SUMS", Entry(kOther256, "x.iso")}},
         own,
         TListedSum{A::SHA256, kOther256, "SHA256SUMS"}},
        {"a stronger sum in CHECKSUM",
         {{"x.iso.sha256", kSha256}, {"CHECKSUM", "SHA512 (x.iso) = " + kSha512 + "\n"}},
         own,
         TListedSum{A::SHA512, kSha512, "CHECKSUM"}},
        {"SHA256SUMS with the same digits in capitals",
         {{"x.iso.sha256", kSha256}, {"SHA256SUMS", Entry(upper, "x.iso")}},
         own},
        {"a weaker sum in MD5SUMS",
         {{"x.iso.sha256", kSha256}, {"MD5SUMS", Entry(kMD5, "x.iso")}},
         own},
        {"one list naming it twice",
         {{"SHA256SUMS", Entry(kSha256, "x.iso") + Entry(kOther256, "./x.iso")}},
         TListedSum{A::SHA256, kSha256, "SHA256SUMS"},
         TListedSum{A::SHA256, kOther256, "SHA256SUMS"}},
        {"a stronger sum in another of the folder's lists",
         {{"MD5SUMS", Entry(kMD5, "x.iso")}, {"SHA512SUMS", Entry(kSha512, "x.iso")}},
         TListedSum{A::SHA512, kSha512, "SHA512SUMS"}},
    };
    ExpectSums(cases);
}

// Of a crowd of lists beside the download, only the first kMostListsRead are read, its
// own and the folder's first.
TEST_F(SumBesideFileTest, ReadsABoundedNumberOfLists) {
    // Fills the whole allowance with lists that are readable but name another file. Counting from
    // 100 gives names of equal width, a100.md5, a101.md5 and so on, as long as the bound is at
    // most 900.
    std::vector<TNeighbour> crowd;
    for (std::size_t k = 0; k < kMostListsRead; ++k)
        crowd.push_back({"a" + std::to_string(100 + k) + ".md5", Entry(kMD5, "y.iso")});
    std::vector<TNeighbour> listedLast = crowd;
    // One list more than the bound. It does list x.iso, so finding nothing shows that it was left
    // unread.
    listedLast.push_back({"z.md5", Entry(kMD5, "x.iso")});
    std::vector<TNeighbour> andItsOwn = listedLast;
    // Added last and not first by name either, so it is found only if the download's own list is
    // put ahead of the crowd.
    andItsOwn.push_back({"x.iso.sha256", kSha256});
    const TBesideCase cases[] = {
        {"listed in the list after the bound", listedLast, std::nullopt},
        {"its own list among them", andItsOwn,
         TListedSum{TChecksumAlgorithm::SHA256, kSha256, "x.iso.sha256"}},
    };
    ExpectSums(cases);
}

// The entry's place in the list decides the result: the same line is found at the start and not
// found after 50 MB. Reading the whole list would find it in both.
TEST_F(SumBesideFileTest, ReadsOnlyTheHeadOfAHugeList) {
    // 50 MB of other files' lines; x.iso is listed first in one list and last in the other.
    std::string others;
    while (others.size() < 50'000'000)
        others += Entry(kOther256, "other-" + std::to_string(others.size()) + ".iso");
    Write("first/SHA256SUMS", Entry(kSha256, "x.iso") + others);
    Write("last/SHA256SUMS", others + Entry(kSha256, "x.iso"));
    // No x.iso was written in this folder; the lookup goes by the path's name and folder.
    EXPECT_EQ(SumBesideFile((folder_ / "first/x.iso").string()).offered,
              (TListedSum{TChecksumAlgorithm::SHA256, kSha256, "SHA256SUMS"}));
    EXPECT_EQ(SumBesideFile((folder_ / "last/x.iso").string()).offered, std::nullopt);
}

// Asks one given list directly, without the search among neighbours. The list's name comes back
// without its folder, and a name it does not hold gives no sum, although the list is named for
// x.iso.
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
        // The second round writes over the list of the first, so each separator is tried alone.
        Write("SHA256SUMS", kSha256 + between + "abc.iso\n");
        EXPECT_EQ(SumBesideFile((folder_ / "abc.iso").string()).offered,
                  (TListedSum{TChecksumAlgorithm::SHA256, kSha256, "SHA256SUMS"}));
        // Passing over two characters after the 64 digits would leave bc.iso as the name.
        EXPECT_EQ(SumBesideFile((folder_ / "bc.iso").string()).offered, std::nullopt);
    }
}
