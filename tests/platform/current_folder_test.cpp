// Names given relative to the current folder become absolute, byte for byte, without
// anything else of them changed.
#include "platform/current_folder.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the test in another current folder and goes back afterwards.
class AbsolutePathIn : public TScratchFolderTest {
protected:
    void Enter(const std::string& folder) { ASSERT_EQ(::chdir(folder.c_str()), 0) << folder; }
    void TearDown() override { EXPECT_EQ(::chdir(before_.c_str()), 0); }
    const std::string before_ = CurrentFolder();
};

TEST_F(AbsolutePathIn, AFolderJoinsTheCurrentOneAndAnAbsoluteNameStaysAsItIs) {
    Enter(folder_.string());
    const std::string here = folder_.string();
    const struct {
        const char* given;
        std::string absolute;
    } cases[] = {
        {"x.iso", here + "/x.iso"},
        {"./x.iso", here + "/x.iso"},
        {".//./sub/x.iso", here + "/sub/x.iso"},
        {"../x.iso", here + "/../x.iso"},
        {"-x.iso", here + "/-x.iso"},
        {"caf\xe9 .iso", here + "/caf\xe9 .iso"},
        {"photos/", here + "/photos/"},
        {"/data/./x.iso", "/data/./x.iso"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsolutePath(c.given), c.absolute) << c.given;
}

TEST_F(AbsolutePathIn, TheRootGivesNoDoubleSlash) {
    Enter("/");
    EXPECT_EQ(AbsolutePath("x.iso"), "/x.iso");
    EXPECT_EQ(CurrentFolder(), "/");
}

} // namespace
