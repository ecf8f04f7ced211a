// Listed files checked in lanes give what the single-stream check gives, file by file:
// more files than lanes, of mixed sizes, among them missing files, a folder, a FIFO,
// wrong sums, a file whose size reads 0 although it has content and files that hold less
// than their size says (read to their end, as md5sum reads them, or failing when read as
// the window reads them); with each lane kernel forced in turn.
#include "checksum_list/verify_entry.h"
#include "digest/md5/md5_lane_choice.h"
#include "each_lane_kernel.h"
#include "engine/lane_file_checks.h"
#include "engine/lane_piece.h"
#include "engine/listed_file_check.h"
#include "nettle_md5.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

struct TListed {
    std::string path;
    std::string sum;
    TEntryCheck result;
};

std::string FileHex(const std::string& path) {
    return NettleHex(ReadFileBytes(path));
}

class LaneFileChecks : public TEachLaneKernelTest {
protected:
    void SetUp() override {
        TEachLaneKernelTest::SetUp();
        if (!IsSkipped())
            UseMD5Lanes(GetParam());
    }
    void TearDown() override { UseMD5Lanes(previous_); }

    std::string MakeFile(const std::string& name, std::size_t size) {
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random_());
        return scratch_.Write(name, bytes);
    }

    const TMD5Lanes previous_ = ActiveMD5Lanes();
    TScratchFolder scratch_;
    const std::string folder_ = scratch_.Path().string();
    std::mt19937 random_{20261216};
};

using LaneFileChecksByRule = LaneFileChecks;

} // namespace

TEST_P(LaneFileChecks, GiveWhatTheSingleStreamCheckGivesFileByFile) {
    std::vector<TListed> listed;
    const std::size_t sizes[] = {
        0,     1,     55,    56,     64, 65, 4095, 4096, kLanePiece - 1, kLanePiece, kLanePiece + 1,
        65535, 65536, 65537, 1 << 20};
    for (int k = 0; k < 40; ++k) {
        const std::size_t size =
            k < static_cast<int>(std::size(sizes))
                ? sizes[k]
                : std::uniform_int_distribution<std::size_t>(0, 300000)(random_);
        const std::string path = MakeFile("f" + std::to_string(k), size);
        // Every fifth sum is wrong.
        std::string sum = FileHex(path);
        if (k % 5 == 4)
            sum[7] = sum[7] == '0' ? '1' : '0';
        listed.push_back({path, sum, {}});
    }
    const std::string fifo = folder_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& odd :
         {folder_ + "/missing", folder_, fifo, std::string("/proc/version")})
        listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(random_() % listed.size()),
                      {odd, odd == "/proc/version" ? FileHex(odd) : std::string(32, '0'), {}});
    // Files that give a size of 4,096 and hold less, where the system has them.
    std::vector<std::string> shorter;
    for (const char* path :
         {"/sys/devices/system/cpu/online", "/sys/kernel/mm/transparent_hugepage/enabled"})
        if (::access(path, R_OK) == 0) {
            shorter.push_back(path);
            listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(random_() % listed.size()),
                          {path, FileHex(path), {}});
        }

    TLaneFileChecks checks;
    std::vector<std::size_t> done;
    std::size_t next = 0;
    std::size_t finished = 0;
    while (finished < listed.size()) {
        while (next < listed.size() && checks.HasRoom()) {
            TListed& file = listed[next];
            if (!checks.Start(file.path, file.sum, &file.result, next))
                ++finished;
            ++next;
        }
        checks.Run(done);
        finished += done.size();
        done.clear();
        // Every file started is in a lane or done.
        ASSERT_TRUE(checks.Busy() || next < listed.size() || finished == listed.size());
    }
    for (const TListed& file : listed) {
        const TEntryCheck expected = CheckListedFile(file.path, file.sum);
        EXPECT_EQ(file.result.outcome, expected.outcome) << file.path;
        EXPECT_EQ(file.result.reason, expected.reason) << file.path;
        if (std::find(shorter.begin(), shorter.end(), file.path) != shorter.end()) {
            EXPECT_EQ(file.result.outcome, TEntryOutcome::Matched) << file.path;
            EXPECT_EQ(expected.outcome, TEntryOutcome::Matched) << file.path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachLaneKernel, LaneFileChecks, kEachLaneKernel, LaneKernelName);

namespace {

// Each read rule on the same files: the terminal's reads a file to the end it has, the
// window's to the size it gives, so that a file holding less than its size says cannot be
// read; each gives what its single-stream check gives, and the progress of each file read
// ends at its size.
TEST_P(LaneFileChecksByRule, GiveWhatTheirSingleStreamCheckGives) {
    struct TCase {
        std::string path;
        std::size_t size; // of the file made, if any
        TEntryOutcome toItsEnd;
        TEntryOutcome toItsSize;
        bool wrongSum = false;
    };
    const std::string fifo = folder_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto matched = TEntryOutcome::Matched;
    const auto cannotRead = TEntryOutcome::CannotRead;
    std::vector<TCase> cases = {
        {"empty", 0, matched, matched},
        {"one", 1, matched, matched},
        {"piece", kLanePiece, matched, matched},
        {"large", (1 << 20) + 3, matched, matched},
        {"wrong", 70000, TEntryOutcome::DifferentSum, TEntryOutcome::DifferentSum, true},
        {folder_ + "/missing", 0, TEntryOutcome::FileNotFound, TEntryOutcome::FileNotFound},
        {folder_, 0, cannotRead, cannotRead},
        {fifo, 0, cannotRead, cannotRead},
        // Its size reads 0: read to its end by both.
        {"/proc/version", 0, matched, matched},
    };
    // Gives a size of 4,096 and holds less, where the system has it.
    if (::access("/sys/devices/system/cpu/online", R_OK) == 0)
        cases.push_back({"/sys/devices/system/cpu/online", 0, matched, cannotRead});

    for (const TReadRule rule : {TReadRule::ToItsEnd, TReadRule::ToItsSize}) {
        std::vector<TListed> listed;
        for (const TCase& c : cases) {
            const std::string path = c.path.front() == '/' ? c.path : MakeFile(c.path, c.size);
            std::string sum = ::access(path.c_str(), R_OK) == 0 && c.path != folder_ && path != fifo
                                  ? FileHex(path)
                                  : std::string(32, '0');
            if (c.wrongSum)
                sum[0] = sum[0] == '0' ? '1' : '0';
            listed.push_back({path, sum, {}});
        }
        std::vector<TFileProgress> progress(listed.size());
        TLaneFileChecks checks(rule);
        std::vector<std::size_t> done;
        std::size_t finished = 0;
        for (std::size_t next = 0; finished < listed.size();) {
            for (; next < listed.size() && checks.HasRoom(); ++next)
                if (!checks.Start(listed[next].path, listed[next].sum, &listed[next].result, next,
                                  AT_FDCWD, &progress[next]))
                    ++finished;
            checks.Run(done);
            finished += done.size();
            done.clear();
        }
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const TListed& file = listed[k];
            SCOPED_TRACE(file.path +
                         (rule == TReadRule::ToItsSize ? " to its size" : " to its end"));
            const TEntryCheck expected =
                rule == TReadRule::ToItsEnd
                    ? CheckListedFile(file.path, file.sum)
                    : CheckEntry(
                          file.path, file.sum, [](std::int32_t, std::int64_t, std::int64_t) {},
                          TNeverStop());
            EXPECT_EQ(file.result.outcome,
                      rule == TReadRule::ToItsEnd ? cases[k].toItsEnd : cases[k].toItsSize);
            EXPECT_EQ(file.result.outcome, expected.outcome);
            EXPECT_EQ(file.result.reason, expected.reason);
            if (file.result.outcome == matched && cases[k].size > 0) {
                EXPECT_EQ(progress[k].size.load(), static_cast<std::int64_t>(cases[k].size));
                EXPECT_EQ(progress[k].position.load(), static_cast<std::int64_t>(cases[k].size));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachLaneKernel, LaneFileChecksByRule, kEachLaneKernel, LaneKernelName);

} // namespace
