// One account of an entry for the window and the terminal mode: the same files get the
// same outcome and reason from the window's check and from the terminal's, and the
// terminal's md5sum words are one mapping of that outcome.
#include "checksum_list/verify_entry.h"
#include "cli/coreutils_verdict.h"
#include "engine/listed_file_check.h"
#include "no_progress.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

using VerificationVocabularyTest = TScratchFolderTest;

TEST_F(VerificationVocabularyTest, WindowAndTerminalGiveOneOutcomeAndReason) {
    const std::string abc = Write("abc.txt", "abc");
    const std::string fifo = (folder_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = (folder_ / "loop").string();
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const std::string sum = "900150983cd24fb0d6963f7d28e17f72";
    const struct {
        std::string path;
        TEntryOutcome outcome;
        int systemError;
        TCoreutilsVerdict verdict;
    } cases[] = {
        {abc, TEntryOutcome::Matched, 0, TCoreutilsVerdict::OK},
        {(folder_ / "missing.txt").string(), TEntryOutcome::FileNotFound, ENOENT,
         TCoreutilsVerdict::Missing},
        {abc + "\0.bak"s, TEntryOutcome::FileNotFound, ENOENT, TCoreutilsVerdict::Missing},
        // Nothing there, but md5sum -c --ignore-missing does not pass over these.
        {abc + "/inside", TEntryOutcome::FileNotFound, ENOTDIR,
         TCoreutilsVerdict::FailedOpenOrRead},
        {loop, TEntryOutcome::FileNotFound, ELOOP, TCoreutilsVerdict::FailedOpenOrRead},
        {std::string(5000, 'n'), TEntryOutcome::FileNotFound, ENAMETOOLONG,
         TCoreutilsVerdict::FailedOpenOrRead},
        {folder_.string(), TEntryOutcome::CannotRead, EISDIR, TCoreutilsVerdict::FailedOpenOrRead},
        {fifo, TEntryOutcome::CannotRead, 0, TCoreutilsVerdict::FailedOpenOrRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 100));
        const TEntryCheck window = CheckEntry(c.path, sum, NoProgress, TNeverStop());
        const TEntryCheck terminal = CheckListedFile(c.path, sum);
        EXPECT_EQ(window.outcome, c.outcome);
        EXPECT_EQ(window.systemError, c.systemError);
        EXPECT_EQ(terminal.outcome, window.outcome);
        EXPECT_EQ(terminal.systemError, window.systemError);
        EXPECT_EQ(terminal.reason, window.reason);
        EXPECT_EQ(c.outcome == TEntryOutcome::Matched, window.reason.empty());
        EXPECT_EQ(CoreutilsVerdict(window), c.verdict);
    }
    const TEntryCheck other = CheckListedFile(abc, "900150983cd24fb0d6963f7d28e17f73");
    EXPECT_EQ(other.outcome, TEntryOutcome::DifferentSum);
    EXPECT_EQ(CoreutilsVerdict(other), TCoreutilsVerdict::Failed);
}

} // namespace
