// Which lane kernel the multi-buffer hasher runs: the widest the processor runs, unless
// a setting forces one that runs.
#include "check_process.h"
#include "digest/md5/md5_lane_choice.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The program as the child processes may start it (tests run as root run it as nobody).
const std::string kProgram = ProgramForChildren(MKSUMW_PROGRAM, MKSUMW_WINDOW_MODULE);

TEST(MD5LaneChoice, TakesTheWidestKernelUnlessTheSettingForcesOneThatRuns) {
    const TMD5Lanes own = ChooseMD5Lanes(nullptr);
    EXPECT_TRUE(MD5LanesRun(own));
    for (TMD5Lanes wider : {TMD5Lanes::Avx512, TMD5Lanes::Avx2}) {
        if (MD5LanesRun(wider)) {
            EXPECT_GE(MD5LaneCount(own), MD5LaneCount(wider));
        }
    }
    EXPECT_EQ(ChooseMD5Lanes(""), own);
    EXPECT_EQ(ChooseMD5Lanes("portable"), TMD5Lanes::Portable);
    for (TMD5Lanes lanes : {TMD5Lanes::Avx512, TMD5Lanes::Avx2})
        EXPECT_EQ(ChooseMD5Lanes(MD5LanesName(lanes)), MD5LanesRun(lanes) ? lanes : own);
    EXPECT_EQ(ChooseMD5Lanes("sse9"), own);
    EXPECT_EQ(ChooseMD5Lanes("off"), own);
}

// A setting that names no kernel is told at once, the lanes' as the single kernel's, in
// every mode: one file at a time, where no lanes are used, and the window.
TEST(MD5LaneChoice, TheProgramTellsABadSettingWhateverItRuns) {
    const TScratchFolder scratch;
    std::filesystem::permissions(scratch.Path(), std::filesystem::perms::all);
    scratch.Write("abc.md5", "900150983cd24fb0d6963f7d28e17f72  abc\n");
    scratch.Write("abc", "abc");
    const struct {
        const char* setting;
        const char* warning;
    } settings[] = {
        {"MKSUMW_MD5_LANES=bogus", "MKSUMW_MD5_LANES=bogus: unknown kernel (avx512, avx2, "
                                   "portable or off)\n"},
        {"MKSUMW_MD5_KERNEL=bogus", "MKSUMW_MD5_KERNEL=bogus: unknown kernel (scalar or avx512)\n"},
    };
    for (const auto& [setting, warning] : settings) {
        for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-c", "abc.md5"},
                                                          {"-c", "--jobs", "1", "abc.md5"},
                                                          {"-c", "--jobs", "4", "abc.md5"},
                                                          {}}) {
            std::vector<std::string> command = {setting, kProgram};
            command.insert(command.end(), arguments.begin(), arguments.end());
            const TProcessResult result = RunProcess("env", command, scratch.Path());
            EXPECT_TRUE(result.err.starts_with(warning)) << setting << ": " << result.err;
            EXPECT_EQ(result.out, arguments.empty() ? "" : "abc: OK\n");
        }
    }
}

} // namespace
