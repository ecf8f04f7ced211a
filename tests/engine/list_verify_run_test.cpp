// The window's run over a checksum list: its rows in list order with each entry's outcome,
// failing entries that hold up none after them, a stop that leaves exactly the rows taken
// before it, the count of the list's entries and of their bytes, and the progress of the
// file it waits on; with the files read one after another and many at once.
#include "check_process.h"
#include "checksum_list/sum_text.h"
#include "digest/digester.h"
#include "engine/list_verify_run.h"
#include "nettle_md5.h"
#include "nettle_sha.h"
#include "scratch_folder.h"
#include "sizes_asked_at_once.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A disk whose files all need reading from it, spinning or not.
class TDiskProbe final : public TReadProbe {
public:
    explicit TDiskProbe(bool spinning) : spinning_(spinning) {}
    bool Rotational(const std::string&) const override { return spinning_; }
    bool NeedsDisk(int, const std::string&) const override { return true; }
    unsigned Processors() const override { return 3; }
    bool LanesOff() const override { return false; }

private:
    bool spinning_;
};

struct TRow {
    std::string name;
    TEntryOutcome outcome;
    bool operator==(const TRow&) const = default;
};

void PrintTo(const TRow& row, std::ostream* out) {
    *out << row.name << ":" << static_cast<int>(row.outcome);
}

// The parameter: whether the disk spins (files one after another) or not (many at once).
class ListVerifyRun : public TScratchFolderTest, public ::testing::WithParamInterface<bool> {
protected:
    std::string MakeFile(const std::string& name, std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>(k * 13 + size);
        Write(name, bytes);
        return bytes;
    }
    std::string List(const std::string& lines) { return Write("list.md5", lines); }
    std::unique_ptr<TListVerifyRun> Run(const std::string& list) {
        return std::make_unique<TListVerifyRun>(list, std::make_unique<TDiskProbe>(GetParam()));
    }
    TSizesAskedAtOnce sizesAskedAtOnce_;

    // Takes the rows one at a time until the run has given all, or until most are taken.
    static void Take(TListVerifyRun& run, std::vector<TRow>& rows, std::size_t most = SIZE_MAX) {
        const auto take = [&](const TListEntry& entry, const TEntryCheck& check) {
            rows.push_back({entry.name, check.outcome});
        };
        while (rows.size() < most && run.Step(take, 10s, 1)) {
        }
    }
};

TEST_P(ListVerifyRun, GivesEachEntrysRowInListOrderWhateverFinishesFirst) {
    // A large file first, so that those after it are hashed before it.
    const std::string large = MakeFile("large.bin", 5 << 20);
    std::string lines = "; a comment\r\n" + NettleHex(large) + " *large.bin\r\n\r\n";
    std::vector<TRow> expected = {{"large.bin", TEntryOutcome::Matched}};
    std::int64_t bytes = large.size();
    for (int k = 0; k < 120; ++k) {
        const std::string name = "f" + std::to_string(k);
        const std::string file = MakeFile(name, (k * 3001) % 140000);
        bytes += file.size();
        std::string sum = NettleHex(file);
        TEntryOutcome outcome = TEntryOutcome::Matched;
        if (k % 9 == 4) {
            sum[5] = sum[5] == 'a' ? 'b' : 'a';
            outcome = TEntryOutcome::DifferentSum;
        }
        lines += sum + " *" + name + "\r\n";
        expected.push_back({name, outcome});
        // Entries that fail, each followed by one that does not.
        if (k % 25 == 2) {
            lines += NettleHex(std::string()) + " *missing" + std::to_string(k) + "\r\n";
            expected.push_back({"missing" + std::to_string(k), TEntryOutcome::FileNotFound});
            lines += "not a checksum line at all, but long enough to be one\r\n";
            expected.push_back({"ng enough to be one", TEntryOutcome::NotAChecksumLine});
            lines += NettleHex(std::string()) + " *" + "\r\n"; // the list's folder
            expected.push_back({"", TEntryOutcome::CannotRead});
        }
    }
    // A sum of another algorithm, in a tagged line.
    const std::string other = MakeFile("other.bin", 70000);
    bytes += other.size();
    const std::vector<std::uint8_t> otherSum = NettleShaDigest(TChecksumAlgorithm::SHA256, other);
    lines += "SHA256 (other.bin) = " + BytesToHex(otherSum.data(), otherSum.size()) + "\r\n";
    expected.push_back({"other.bin", TEntryOutcome::Matched});

    const std::unique_ptr<TListVerifyRun> run = Run(List(lines));
    run->WantBytes();
    std::vector<TRow> rows;
    Take(*run, rows);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(run->BytesDone(), bytes);
    // The count of the entries and, once wanted, the sizes of their files come from threads
    // of their own, comments and blank lines left out; files read one after another from a
    // spinning disk are not asked for their sizes.
    const bool spinning = GetParam();
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         (run->ListedEntries() == 0 || (!spinning && run->ListedBytes() < 0)) &&
         std::chrono::steady_clock::now() < until;)
        std::this_thread::yield();
    EXPECT_EQ(run->ListedEntries(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(run->ListedBytes(), spinning ? -1 : bytes);
}

// b2sum -l lists of every length, plain and tagged, named as b2sum's users name them or
// with a name that says nothing, give the rows b2sum -c gives, a damaged file failing
// under every algorithm tried; a row that matched names its algorithm. Untagged sums of
// another length than 512 bits in a list whose name does not say BLAKE2b are read as
// the SHA (or MD5) sum of their length, and fail.
TEST_P(ListVerifyRun, VerifiesB2sumListsOfEveryLengthAsB2sumDoes) {
    std::filesystem::permissions(folder_, std::filesystem::perms::all,
                                 std::filesystem::perm_options::add); // b2sum may run as nobody
    const std::string folder = folder_.string();
    if (RunProcess("b2sum", {"--version"}, folder).status != 0)
        GTEST_SKIP() << "b2sum cannot run here";
    const std::vector<std::string> files = {"b1", "b 2", "b3"};
    for (const char* bits : {"128", "160", "256", "384", "512"}) {
        for (const bool tagged : {false, true}) {
            for (const std::string listName : {"B2SUMS", "x.b2", "CHECKSUMS"}) {
                const std::string what = listName + " -l " + bits + (tagged ? " --tag" : "");
                Write("b1", "one\n");
                Write("b 2", std::string(100000, 'x'));
                Write("b3", "");
                std::vector<std::string> make = {"-l", bits};
                if (tagged)
                    make.push_back("--tag");
                make.insert(make.end(), files.begin(), files.end());
                const std::string list = Write(listName, RunProcess("b2sum", make, folder).out);
                Write("b1", "One\n"); // damaged, same length
                // b2sum's verdicts: "NAME: OK" or "NAME: FAILED".
                std::vector<TRow> expected;
                const std::string oracle = RunProcess("b2sum", {"-c", listName}, folder).out;
                for (std::size_t at = 0, end; (end = oracle.find('\n', at)) != std::string::npos;
                     at = end + 1) {
                    const std::string line = oracle.substr(at, end - at);
                    const std::size_t colon = line.rfind(": ");
                    expected.push_back({line.substr(0, colon), line.substr(colon + 2) == "OK"
                                                                   ? TEntryOutcome::Matched
                                                                   : TEntryOutcome::DifferentSum});
                }
                ASSERT_EQ(expected.size(), files.size()) << what << ": " << oracle;
                const bool namedForBLAKE2b = listName != "CHECKSUMS";
                const bool readAsOther = !tagged && !namedForBLAKE2b && std::string(bits) != "512";
                if (readAsOther)
                    for (TRow& row : expected)
                        row.outcome = TEntryOutcome::DifferentSum;

                const std::unique_ptr<TListVerifyRun> run = Run(list);
                std::vector<TRow> rows;
                std::vector<std::string> algorithms;
                const auto take = [&](const TListEntry& entry, const TEntryCheck& check) {
                    rows.push_back({entry.name, check.outcome});
                    algorithms.emplace_back(AlgorithmName(entry.algorithm));
                };
                while (run->Step(take, 10s, 1)) {
                }
                EXPECT_EQ(rows, expected) << what;
                ASSERT_EQ(algorithms.size(), files.size()) << what;
                if (readAsOther)
                    continue;
                // The damaged file fails under the algorithm the list's name prefers.
                const bool sha512First = !tagged && !namedForBLAKE2b;
                EXPECT_EQ(algorithms[0], sha512First ? "SHA-512" : "BLAKE2b-" + std::string(bits))
                    << what;
                for (std::size_t k = 1; k < files.size(); ++k)
                    EXPECT_EQ(algorithms[k], "BLAKE2b-" + std::string(bits)) << what;
            }
        }
    }
}

TEST_P(ListVerifyRun, AStopLeavesExactlyTheRowsTakenBeforeIt) {
    std::string lines;
    std::vector<TRow> expected;
    for (int k = 0; k < 400; ++k) {
        const std::string name = "f" + std::to_string(k);
        lines += NettleHex(MakeFile(name, k * 100)) + " *" + name + "\r\n";
        if (k < 37)
            expected.push_back({name, TEntryOutcome::Matched});
    }
    const std::unique_ptr<TListVerifyRun> run = Run(List(lines));
    std::vector<TRow> rows;
    Take(*run, rows, 37);
    run->Stop();
    // Steps after the stop give nothing, and never say that the list is done.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(
            run->Step([&](const TListEntry&, const TEntryCheck&) { ADD_FAILURE(); }, 10ms, 10));
    EXPECT_EQ(rows, expected);
}

// The progress shown is always that of the file the run waits on: within its size, never
// going back, and whole once the file is hashed; nothing for an entry whose file is not
// read, and nothing once the list is done.
TEST_P(ListVerifyRun, TellsTheProgressOfTheFileItWaitsOn) {
    const std::vector<std::size_t> sizes = {3 << 20, 0, 200000, 7 << 20, 1};
    std::string lines;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const std::string name = "f" + std::to_string(k);
        lines += NettleHex(MakeFile(name, sizes[k])) + " *" + name + "\r\n";
        if (k == 1)
            lines += "no checksum line\r\n";
    }
    // 128 digits of BLAKE2b-512, hashed as SHA-512 first and then once more: the second
    // hashing does not take the progress back.
    const std::string twice = MakeFile("twice", 6 << 20);
    const std::vector<std::uint8_t> blake2b =
        DigestOf(TChecksumAlgorithm::BLAKE2b512, twice.data(), twice.size());
    lines += BytesToHex(blake2b.data(), blake2b.size()) + "  twice\r\n";
    const std::unique_ptr<TListVerifyRun> run = Run(List(lines));
    std::vector<std::size_t> expectedSizes;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        expectedSizes.push_back(sizes[k]);
        if (k == 1)
            expectedSizes.push_back(0);
    }
    expectedSizes.push_back(twice.size());
    std::size_t taken = 0;
    std::int64_t lastPosition = 0;
    const auto take = [&](const TListEntry& entry, const TEntryCheck& check) {
        if (entry.name == "twice") {
            EXPECT_EQ(check.outcome, TEntryOutcome::Matched);
            EXPECT_EQ(entry.algorithm, TChecksumAlgorithm::BLAKE2b512);
        }
        // The file taken was hashed whole before it was given.
        EXPECT_EQ(run->WaitedFileProgress(),
                  std::make_pair(static_cast<std::int64_t>(expectedSizes[taken]),
                                 static_cast<std::int64_t>(expectedSizes[taken])));
        ++taken;
        lastPosition = 0;
    };
    while (run->Step(take, 1ms, 1)) {
        ASSERT_LT(taken, expectedSizes.size());
        const auto [size, position] = run->WaitedFileProgress();
        if (size != 0) {
            EXPECT_EQ(size, static_cast<std::int64_t>(expectedSizes[taken]));
        }
        EXPECT_LE(position, size);
        EXPECT_GE(position, lastPosition);
        lastPosition = position;
    }
    EXPECT_EQ(taken, expectedSizes.size());
    EXPECT_EQ(run->WaitedFileProgress(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
}

// The sizes are asked a batch of lines at a time, with pauses between: a list of several
// batches still gets the whole sum, also once its rows are all taken.
TEST_P(ListVerifyRun, SumsTheSizesOfAListOfManyBatches) {
    const std::vector<std::string> files = {MakeFile("a", 1000), MakeFile("b", 70000), ""};
    std::string lines;
    std::int64_t bytes = 0;
    for (int k = 0; k < 1000; ++k) {
        const std::string& file = files[k % 3];
        lines += NettleHex(file) + " *" + (k % 3 == 2 ? "missing" : k % 3 ? "b" : "a") + "\r\n";
        bytes += file.size();
    }
    const std::unique_ptr<TListVerifyRun> run = Run(List(lines));
    run->WantBytes();
    std::vector<TRow> rows;
    Take(*run, rows);
    EXPECT_EQ(rows.size(), 1000u);
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         !GetParam() && run->ListedBytes() < 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::yield();
    EXPECT_EQ(run->ListedBytes(), GetParam() ? -1 : bytes);
}

INSTANTIATE_TEST_SUITE_P(OneAfterAnotherAndManyAtOnce, ListVerifyRun, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "OneAfterAnother" : "ManyAtOnce";
                         });

} // namespace
