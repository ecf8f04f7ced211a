// Checking one listed file against its sum: every outcome is one of the entry's own, never
// a failure out of the check.
#include "checksum_list/verify_entry.h"
#include "nettle_md5.h"
#include "no_progress.h"
#include "scratch_folder.h"
#include "tasks/stop_request.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using VerifyEntryTest = TScratchFolderTest;

// What the progress step does to the file being hashed after its first chunk.
std::function<void()> g_afterFirstChunk;
void ChangeFileAfterFirstChunk(std::int32_t chunk, std::int64_t, std::int64_t) {
    if (chunk == 1 && g_afterFirstChunk)
        g_afterFirstChunk();
}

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

TEST_F(VerifyEntryTest, FilesThatShrinkOrGrowWhileHashedFailAndKeepTheirBytes) {
    const std::string path = (folder_ / "changing.bin").string();
    const std::string original(200'000, 'a');
    const struct {
        const char* what;
        std::function<void()> change;
        TEntryOutcome outcome;
        std::size_t sizeAfter;
    } cases[] = {
        // Cut inside the next chunk: that read comes back short.
        {"shrinks", [&] { ASSERT_EQ(::truncate(path.c_str(), 70'000), 0); },
         TEntryOutcome::CannotRead, 70'000},
        // Cut below the position reached: the hashing ends there, with another sum.
        {"shrinks below the position", [&] { ASSERT_EQ(::truncate(path.c_str(), 100), 0); },
         TEntryOutcome::DifferentSum, 100},
        {"grows",
         [&] {
             std::FILE* file = std::fopen(path.c_str(), "ab");
             std::fputs("more", file);
             std::fclose(file);
         },
         TEntryOutcome::DifferentSum, 200'004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("changing.bin", original);
        g_afterFirstChunk = c.change;
        EXPECT_EQ(VerifyEntry(path, NettleHex(original), ChangeFileAfterFirstChunk), c.outcome);
        g_afterFirstChunk = nullptr;
        EXPECT_EQ(fs::file_size(path), c.sizeAfter);
    }
}
