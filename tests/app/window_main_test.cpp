// The program started for its window where no display can be opened: a Wayland desktop's
// name without its server, an X display without a server. It says so in its own words
// and ends with status 1, instead of Qt's abort.
#include "check_process.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program as the child processes may start it (tests run as root run it as nobody).
const std::string kProgram = ProgramForChildren(MKSUMW_PROGRAM, MKSUMW_WINDOW_MODULE);

TEST(WindowMain, SaysSoWhenNoDisplayCanBeOpened) {
    const TScratchFolder scratch;
    const std::string runtime = "XDG_RUNTIME_DIR=" + scratch.Path().string();
    const std::vector<std::vector<std::string>> environments = {
        {runtime, "WAYLAND_DISPLAY=mksumw-no-such-display"},
        {runtime, "DISPLAY=:4711"},
        {runtime, "WAYLAND_DISPLAY=mksumw-no-such-display", "DISPLAY=:4711"},
    };
    for (std::vector<std::string> arguments : environments) {
        arguments.push_back(kProgram);
        const TProcessResult result = RunProcess("env", arguments, "/");
        EXPECT_NE(result.err.find("Marbleck Sumwick is a desktop program and found no display to "
                                  "show its window on (none could be opened: "),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("Reinstalling"), std::string::npos) << result.err;
        EXPECT_EQ(result.status, 1) << arguments.front() << " " << arguments[1];
    }
}

// A window option given wrongly is told on standard error, as the terminal mode tells
// its own, and no window opens.
TEST(WindowMain, AWindowOptionGivenWronglyIsToldAndEndsWithStatus1) {
    const TScratchFolder scratch;
    const std::string runtime = "XDG_RUNTIME_DIR=" + scratch.Path().string();
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--compare"}, "MKSUMW: option '--compare' needs a file\n"},
        {{"--create", "a", "-b"},
         "MKSUMW: option '--create' takes no option '-b'; a name that begins with '-' goes "
         "after '--'\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {runtime, "QT_QPA_PLATFORM=offscreen", kProgram};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const TProcessResult result = RunProcess("env", arguments, "/");
        // Qt may say a word of its own before (the runtime folder of another user).
        EXPECT_TRUE(result.err.ends_with(c.said + "Try 'MKSUMW --help' for more information.\n"))
            << result.err;
        EXPECT_EQ(result.status, 1) << c.arguments.front();
    }
}

} // namespace
