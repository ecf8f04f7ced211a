// Children of the terminal-mode tests start the program from where their user may reach
// it, also when the build lies in a folder only root may enter (a clone in /root), and a
// child that cannot start it says why.
#include "check_process.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A program and its module in a build inside a folder only its owner may enter. The
// program says whether it finds the module where the build put it.
class CheckProcessTest : public TScratchFolderTest {
protected:
    void SetUp() override {
        fs::permissions(folder_, fs::perms::owner_all); // as /root
        program_ = Write("clone/build/app/MKSUMW",
                         "#!/bin/sh\n"
                         "test -r \"$(dirname \"$0\")/../lib/mksumw/mksumw-window.so\" && "
                         "echo found its module\n");
        module_ = Write("clone/build/lib/mksumw/mksumw-window.so", "module");
        fs::permissions(program_, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
        fs::permissions(module_,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    std::string program_;
    std::string module_;
};

TEST_F(CheckProcessTest, RunsTheProgramFromAPlaceTheChildMayReach) {
    const std::string reachable = ProgramForChildren(program_, module_);
    EXPECT_EQ(WhyChildrenCannotRun(reachable, "/"), "");
    const TProcessResult result = RunProcess(reachable, {}, "/");
    EXPECT_EQ(result.out, "found its module\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ProgramForChildren(program_, module_), reachable) << "made once";
}

TEST_F(CheckProcessTest, SaysWhyTheChildCannotStartTheProgram) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only tests run as root start their children as another user";
    const std::string why = WhyChildrenCannotRun(program_, "/");
    EXPECT_NE(why.find("may not run " + program_), std::string::npos) << why;
    const TProcessResult result = RunProcess(program_, {}, "/");
    EXPECT_EQ(result.err,
              "RunProcess: cannot start " + program_ + " as uid 65534: Permission denied\n");
    EXPECT_EQ(result.status, 127);
    EXPECT_NE(WhyChildrenCannotRun(ProgramForChildren(program_, module_), folder_.string()), "")
        << "the folder is closed to the child too";
}

} // namespace
