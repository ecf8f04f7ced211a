// The verification loop over an MD5 file, without a window.
#include "known_sums.h"
#include "no_progress.h"
#include "tasks/md5_file_verification.h"

#include "checksum_list/text_file_error.h"
#include "deep_tree.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fixture turns one run of TMD5FileVerification into text: the callbacks append to steps_ as
// the loop goes, and the totals land in counts_ once it ends, so a test compares a whole run with
// a list of expected strings. SetUp writes only abc.txt and other.txt, so an entry with another
// name counts as missing unless the test writes that file. Each call of Verify replaces what the
// one before it left.
class MD5FileVerification : public TScratchFolderTest {
protected:
    void SetUp() override {
        Write("abc.txt", "abc");
        Write("other.txt", "other");
    }

    // Runs the loop over a list with these bytes; each step is noted as "start N" or
    // "done NAME OUTCOME", and the counts as "= ENTRIES/FAILURES".
    void Verify(
        const std::string& listPath, const std::function<void()>& afterEntry = [] {}) {
        steps_.clear();
        TMD5FileVerification verification(NoProgress, stop_);
        verification.EntryStarts = [&](int done) {
            steps_.push_back("start " + std::to_string(done));
        };
        // The outcome is noted as its enum number. In the table below, 0 is a match, 1 a different
        // sum, 2 a missing file and 4 a line that is no MD5 line; that last one has an empty name,
        // hence the two spaces in "done  4".
        verification.EntryDone = [&](const TListEntry& entry, TEntryOutcome outcome) {
            steps_.push_back("done " + entry.name + " " +
                             std::to_string(static_cast<int>(outcome)));
            afterEntry();
        };
        // A request is refused while no run goes on, so this guard must exist before Run for
        // afterEntry to be able to stop the loop.
        TStopRequest::TRun run(stop_);
        try {
            verification.Run(listPath);
        } catch (...) {
            // The verification object is local and gone once the exception leaves, so its counts
            // are taken here for tests that expect a throw.
            counts_ = Counts(verification);
            throw;
        }
        counts_ = Counts(verification);
    }
    static std::string Counts(const TMD5FileVerification& verification) {
        return std::to_string(verification.Entries()) + "/" +
               std::to_string(verification.Failures());
    }

    TStopRequest stop_;
    std::vector<std::string> steps_;
    std::string counts_; // of the last run
};

} // namespace

TEST_F(MD5FileVerification, ChecksEveryEntryInTurnAndCountsTheFailures) {
    const struct {
        const char* what;
        std::string list;
        std::vector<std::string> steps;
        std::string counts;
    } cases[] = {
        {"an empty list", "", {}, "0/0"},
        {"comments and blank lines are no entries",
         "; comment\r\n# comment\r\n\r\n   \r\n",
         {},
         "0/0"},
        {"matched, different and missing, relative to the list's folder",
         "; sums\r\n" + kAbcSum + " *abc.txt\r\n\r\n" + kAbcSum + " *other.txt\r\n" + kAbcSum +
             " *missing.txt\r\n",
         {"start 0", "done abc.txt 0", "start 1", "done other.txt 1", "start 2",
          "done missing.txt 2"},
         "3/2"},
        {"a line that is no MD5 line fails without anything opened",
         "not a sum at all\n" + kAbcSum + " *abc.txt",
         {"start 0", "done  4", "start 1", "done abc.txt 0"},
         "2/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Verify(Write("list.md5", c.list));
        EXPECT_EQ(steps_, c.steps);
        EXPECT_EQ(counts_, c.counts);
    }
}

TEST_F(MD5FileVerification, AStopEndsTheRunBetweenEntriesAndTheCountsStay) {
    const std::string entry = kAbcSum + " *abc.txt\r\n";
    const std::string list = Write("list.md5", entry + entry + entry);
    // The request comes from within the first entry's EntryDone. That entry is already counted,
    // and the loop throws before it announces "start 1".
    EXPECT_THROW(Verify(list, [&] { stop_.Request(); }), EStopped);
    EXPECT_EQ(steps_, (std::vector<std::string>{"start 0", "done abc.txt 0"}));
    EXPECT_EQ(counts_, "1/0");
}

TEST_F(MD5FileVerification, AListThatCannotBeOpenedFailsBeforeAnyEntry) {
    try {
        Verify((folder_ / "missing.md5").string());
        // Without this line, a run that throws nothing would pass the test unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.SystemError(), ENOENT);
    }
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(counts_, "0/0");
}

// Names are opened from the list's folder through a descriptor: a relative name of 4,090
// bytes, and a list in a current folder whose path is longer than 4,096 bytes, verify.
TEST_F(MD5FileVerification, LongNamesAndDeepFoldersVerify) {
    const TDeepTree names(folder_, std::string(250, 'd'));
    // 16 names of 250 bytes and 15 slashes make 4,015 bytes; one more slash and 74 bytes of file
    // name give 4,090.
    const std::string longName = NestedFolders(16, 250, 'd') + "/" + std::string(74, 'f');
    ASSERT_EQ(longName.size(), 4090u);
    WriteDeepFile(folder_, longName, "abc");
    Write("long.md5", kAbcSum + " *" + longName + "\r\n");
    Verify((folder_ / "long.md5").string());
    EXPECT_EQ(counts_, "1/0");

    const TDeepTree folders(folder_, std::string(250, 'e'));
    const std::string deep = NestedFolders(17, 250, 'e');
    ASSERT_GT((folder_ / deep).string().size(), 4096u);
    WriteDeepFile(folder_, deep + "/a", "abc");
    WriteDeepFile(folder_, deep + "/deep.md5", kAbcSum + " *a\r\n");
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    // The whole path is too long for one chdir, so each round enters one folder: 250 bytes of
    // name, then one slash to step over.
    for (std::size_t start = 0; start < deep.size(); start += 251)
        ASSERT_EQ(::chdir(deep.substr(start, 250).c_str()), 0);
    Verify("deep.md5");
    fs::current_path(before);
    EXPECT_EQ(counts_, "1/0");
}
