// Checking one listed file against its sum: every outcome is one of the entry's own, never
// a failure out of the check.
#include "scratch_folder.h"
#include "tasks/stop_request.h"
#include "tasks/verify_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using namespace std::string_literals;

namespace {

void NoProgress(std::int32_t, std::int64_t, std::int64_t) {}

using VerifyEntryTest = TScratchFolderTest;

} // namespace

TEST_F(VerifyEntryTest, ChecksEntriesWithoutEverFailingOutOfTheCheck) {
    const std::string abc = Write("abc.txt", "abc");
    const std::string nonUtf8 = Write("caf\xe9-\xff.txt", "abc");
    const std::string fifo = (folder_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct TCase {
        std::string path;
        std::string sum;
        TEntryOutcome outcome;
    };
    const TCase cases[] = {
        {abc, "900150983cd24fb0d6963f7d28e17f72", TEntryOutcome::Matched},
        {abc, "900150983CD24FB0D6963F7D28E17F72", TEntryOutcome::Matched},
        {nonUtf8, "900150983cd24fb0d6963f7d28e17f72", TEntryOutcome::Matched},
        {abc, "900150983cd24fb0d6963f7d28e17f7", TEntryOutcome::DifferentSum},
        {abc, "900150983cd24fb0d6963f7d28e17f73", TEntryOutcome::DifferentSum},
        {abc, " 900150983cd24fb0d6963f7d28e17f7", TEntryOutcome::DifferentSum},
        {(folder_ / "missing.txt").string(), "900150983cd24fb0d6963f7d28e17f72",
         TEntryOutcome::FileNotFound},
        {abc + "\0.bak"s, "900150983cd24fb0d6963f7d28e17f72", TEntryOutcome::FileNotFound},
        {fifo, "d41d8cd98f00b204e9800998ecf8427e", TEntryOutcome::CannotRead},
        {folder_.string(), "d41d8cd98f00b204e9800998ecf8427e", TEntryOutcome::CannotRead},
        {"/dev/null", "d41d8cd98f00b204e9800998ecf8427e", TEntryOutcome::CannotRead},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(VerifyEntry(c.path, c.sum, NoProgress), c.outcome) << c.path << " " << c.sum;
}

// A request to stop ends the hashing of an entry; it is no outcome of the entry.
TEST_F(VerifyEntryTest, PassesARequestToStopThrough) {
    const std::string path = Write("abc.txt", "abc");
    TStopRequest stop;
    TStopRequest::TRun run(stop);
    const std::string sum = "900150983cd24fb0d6963f7d28e17f72";
    EXPECT_EQ(VerifyEntry(path, sum, NoProgress, stop), TEntryOutcome::Matched);
    stop.Request();
    EXPECT_THROW(VerifyEntry(path, sum, NoProgress, stop), EStopped);
    // A missing file is not hashed, so it is still an outcome.
    EXPECT_EQ(VerifyEntry(path + ".missing", sum, NoProgress, stop), TEntryOutcome::FileNotFound);
}
