// How the terminal mode shows names: escaped in result lines, quoted in messages.
#include "check_process.h"
#include "cli/shown_name.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The program as the child processes may start it (tests run as root run it as nobody).
const std::string kProgram = ProgramForChildren(MKSUMW_PROGRAM, MKSUMW_WINDOW_MODULE);

TEST(ShownName, ResultLinesEscapeBackslashCrAndLf) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"a\\b", "\\a\\\\b"},
        {"line\nfeed", "\\line\\nfeed"},
        {"car\rriage", "\\car\\rriage"},
        {"tab\there", "tab\there"},
        {"", ""},
        {std::string("nul\0after", 9), "nul"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(ResultLineName(name), shown) << name;
}

TEST(ShownName, MessagesQuoteWhatAShellWouldNotTakeLiterally) {
    const std::pair<std::string, std::string> cases[] = {
        {"dir/file-1.md5", "dir/file-1.md5"},
        {"sp ace", "'sp ace'"},
        {"it's", "\"it's\""},
        {"it's $HOME", "'it'\\''s $HOME'"},
        {"line\nfeed", "'line'$'\\n''feed'"},
        {"\x1b[31m", "''$'\\033''[31m'"},
        {"", "''"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(MessageName(name), shown) << name;
}

// Names in messages are quoted exactly as this machine's md5sum quotes them in a UTF-8
// locale: controls with their letters, C1 controls and bytes that are not UTF-8 in octal,
// characters that show left alone.
TEST(ShownName, MessagesQuoteAsMD5sumDoes) {
    const std::string names[] = {
        "plain",
        "sp ace",
        "it's",
        "it's $HOME",
        "it's\n",
        "line\nfeed",
        "\x1b[31m",
        "c1\xc2\x9b"
        "31m",
        "lat\xe9in",
        "\xc2\x9b",
        "a\ab\bc\vd\fe",
        "tab\t",
        "del\x7f",
        "caf\xc3\xa9",
        "it's caf\xc3\xa9",
        "\xc3\xa9\x1b",
        "a\x1b\xc3\xa9"
        "b",
        "cut\xe2\x80",
        "\xed\xa0\x80",
        "\xc0\x80",
        "\xf4\x90\x80\x80",
        "\xcd\xb8",
        "zw\xe2\x80\x8bsp",
        "x=y",
        "a^b",
        "a@b",
        "~a",
        "a~",
        "#a",
        "a#",
        "a:b",
        "a?b",
        "a\\b",
        "{",
        "a{",
        "it's{",
        "a]b",
        "a[b",
        "a!b",
        "it's!",
        "'",
        "''",
        "\"",
        "-x",
    };
    for (const std::string& name : names) {
        const TProcessResult md5sum =
            RunProcess("env", {"LC_ALL=C.UTF-8", "md5sum", "--", name}, "/");
        const std::string prefix = "md5sum: ";
        const std::string suffix = ": No such file or directory\n";
        ASSERT_TRUE(md5sum.err.starts_with(prefix) && md5sum.err.ends_with(suffix)) << md5sum.err;
        EXPECT_EQ(
            MessageName(name),
            md5sum.err.substr(prefix.size(), md5sum.err.size() - prefix.size() - suffix.size()))
            << name;
    }
}

// The terminal mode with listed names that hold a NUL byte, and names longer than a path,
// beside md5sum -c: a name ends at its NUL, and one held cut short shows so.
TEST(ShownName, TheTerminalModeShowsNamesAsMD5sumDoes) {
    const TScratchFolder scratch;
    std::filesystem::permissions(scratch.Path(), std::filesystem::perms::all);
    const std::string sum = "900150983cd24fb0d6963f7d28e17f72";
    scratch.Write("nul.md5", sum + "  gone\xc2\x9b" + std::string(1, '\0') + "after\n");
    const TProcessResult ours = RunProcess(kProgram, {"-c", "nul.md5"}, scratch.Path());
    const TProcessResult md5sum =
        RunProcess("env", {"LC_ALL=C.UTF-8", "md5sum", "-c", "nul.md5"}, scratch.Path());
    EXPECT_EQ(ours.out, "gone\xc2\x9b: FAILED open or read\n");
    EXPECT_EQ(ours.out, md5sum.out);
    EXPECT_EQ(ours.err, "MKSUMW: 'gone'$'\\302\\233': No such file or directory\n"
                        "MKSUMW: WARNING: 1 listed file could not be read\n");
    EXPECT_EQ(md5sum.err, "md5sum: 'gone'$'\\302\\233': No such file or directory\n"
                          "md5sum: WARNING: 1 listed file could not be read\n");

    const std::string longName(5000, 'n');
    scratch.Write("long.md5", sum + "  " + longName + "\n");
    const TProcessResult cut = RunProcess(kProgram, {"-c", "long.md5"}, scratch.Path());
    const std::string shown = longName.substr(0, 4095) + "\u2026";
    EXPECT_EQ(cut.out, shown + ": FAILED open or read\n");
    EXPECT_EQ(cut.err, "MKSUMW: " + shown +
                           ": File name too long\n"
                           "MKSUMW: WARNING: 1 listed file could not be read\n");
}

} // namespace
