// The program loads the window's module only from places that neither the current folder
// nor other users decide: a copy of the program beside a module that others may have put
// there, or a program that does not know its own path, loads no module of theirs.
#include "app/window_module_path.h"
#include "check_process.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRan = "the foreign module ran";

// A copy of the program in FOLDER/x/ and the foreign module at FOLDER/lib/mksumw/, where
// the copy looks beside itself.
fs::path CopyProgramBesideForeignModule(const fs::path& folder) {
    fs::create_directories(folder / "x");
    fs::create_directories(folder / "lib/mksumw");
    fs::copy_file(MKSUMW_PROGRAM, folder / "x/MKSUMW");
    fs::copy_file(MKSUMW_FOREIGN_MODULE, folder / "lib/mksumw/mksumw-window.so");
    return folder / "x/MKSUMW";
}

constexpr fs::perms kOthersMayWrite = fs::perms::all;
constexpr fs::perms kOwnerMayWrite = fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec;

// A folder of the user's own in the temporary folder: only root and the user may change
// it, and every user may enter it, so that a copy of the program there also runs as the
// user the children take when the tests run as root.
class TGuardedFolder {
public:
    TGuardedFolder() { fs::permissions(scratch_.Path(), kOwnerMayWrite); }
    const fs::path& Path() const { return scratch_.Path(); }

private:
    TScratchFolder scratch_;
};

TEST(WindowModulePath, ACopyLoadsNoModuleFromAFolderOthersMayWrite) {
    const TGuardedFolder guarded;
    const fs::path program = CopyProgramBesideForeignModule(guarded.Path());
    if (const std::string why = WhyChildrenCannotRun(program, "/"); !why.empty())
        GTEST_SKIP() << why;
    // The folder others may write is named: the copy's own, or the one beside it.
    for (const fs::path& writable : {guarded.Path(), guarded.Path() / "lib"}) {
        fs::permissions(writable, kOthersMayWrite);
        const TProcessResult result = RunProcess(program, {}, "/");
        fs::permissions(writable, kOwnerMayWrite);
        EXPECT_EQ(result.out.find(kRan), std::string::npos) << writable;
        EXPECT_EQ(result.err, "MKSUMW: cannot open the window: will not load the window from " +
                                  (guarded.Path() / "lib/mksumw/mksumw-window.so").string() +
                                  ": users other than you and root may change " +
                                  writable.string() + "\n");
        EXPECT_EQ(result.status, 1);
    }
}

// A copy in a folder under /tmp looks in /tmp/lib/mksumw/, which anyone may make: the
// sticky bit of /tmp keeps a folder there to its owner, who decides. A folder of another
// user's is refused; a folder of the user's own is taken (in the next test).
TEST(WindowModulePath, ACopyLoadsNoModuleFromAFolderOfAnotherUserUnderTmp) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a folder to another user";
    const TScratchFolder scratch;
    const fs::path program = CopyProgramBesideForeignModule(scratch.Path());
    fs::permissions(scratch.Path(), fs::perms::all | fs::perms::sticky_bit);
    constexpr uid_t kAnotherUser = 54321; // neither root nor the children's user
    ASSERT_EQ(::chown((scratch.Path() / "lib").c_str(), kAnotherUser, kAnotherUser), 0);
    const TProcessResult result = RunProcess(program, {}, "/");
    EXPECT_EQ(result.out.find(kRan), std::string::npos);
    EXPECT_NE(result.err.find("users other than you and root may change " +
                              (scratch.Path() / "lib").string() + "\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.status, 1);
}

// The same copy in folders that only root and the user may change does load the module
// beside it: the place alone decides.
TEST(WindowModulePath, ACopyLoadsTheModuleBesideItFromGuardedFolders) {
    const TGuardedFolder guarded;
    const fs::path inGuarded = CopyProgramBesideForeignModule(guarded.Path());
    if (const std::string why = WhyChildrenCannotRun(inGuarded, "/"); !why.empty())
        GTEST_SKIP() << why;
    const TProcessResult result = RunProcess(inGuarded, {}, "/");
    EXPECT_EQ(result.out, std::string(kRan) + "\n") << result.err;
    EXPECT_EQ(result.status, 0);
    // Under a folder that everyone may write, but with the sticky bit, as /tmp.
    const TScratchFolder scratch;
    const fs::path program = CopyProgramBesideForeignModule(scratch.Path());
    fs::permissions(scratch.Path(), fs::perms::all | fs::perms::sticky_bit);
    const TProcessResult underTmp = RunProcess(program, {}, "/");
    EXPECT_EQ(underTmp.out, std::string(kRan) + "\n") << underTmp.err;
    EXPECT_EQ(underTmp.status, 0);
}

// Without its own path (no /proc), the program never looks relative to the current folder.
TEST(WindowModulePath, WithoutItsOwnPathOnlyTheFixedPlacesCount) {
    const TScratchFolder scratch;
    fs::create_directories(scratch.Path() / "x");
    scratch.Write("lib/mksumw/mksumw-window.so", "foreign");
    const fs::path before = fs::current_path();
    fs::current_path(scratch.Path() / "x");
    const TWindowModulePath place = WindowModulePath("");
    fs::current_path(before);
    EXPECT_EQ(place.path, MKSUMW_BUILD_WINDOW_MODULE) << place.refusal;
}

// The program in the build tree loads the build tree's module.
TEST(WindowModulePath, AProgramFromTheBuildTreeLoadsItsOwnModule) {
    const TWindowModulePath place =
        WindowModulePath(std::string(MKSUMW_BUILD_PROGRAM_FOLDER) + "/MKSUMW");
    EXPECT_EQ(place.path, MKSUMW_BUILD_WINDOW_MODULE);
    EXPECT_TRUE(place.refusal.empty());
}

} // namespace
