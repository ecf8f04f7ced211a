// The update check against a real web server on 127.0.0.1: release comparison, the
// entry of this program, the download address, failed fetches and a running release
// that is no whole number.
#include "info/GetFileVerInfo.h"
#include "info/update_check.h"
#include "local_web_server.h"
#include "platform/convert_error.h"
#include "platform/executable_path.h"
#include "platform/integer_text.h"
#include "scratch_folder.h"
#include "update_messages.h"
#include "version_blocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// An installed copy under its usual name; its version strings are the program's own
// (written out in version_blocks.h), handed to it in SetUp.
const std::string kProgram = "/opt/marbleck/MKSUMW.exe";

// Builds one section of the update file with CRLF line ends. Version, DisplayText and FileName are
// fixed, so that tests can compare with constant results; release and location are what the cases
// vary.
std::string Entry(const std::string& section, const std::string& release,
                  const std::string& location = "https://example.com/files/") {
    return "[" + section + "]\r\nRelease=" + release +
           "\r\nDisplayText=Release 2.1.0 is available. It adds <b>speed</b>.\r\n"
           "Version=2.1.0\r\nLocation=" +
           location + "\r\nFileName=MKSUMW-2.1.0.zip\r\n";
}

// Gives a test its own web server, short time limits and a handed-over version block whose release
// is 5. The comparisons below rest on that 5: a published 6 is newer, a published 5 is not.
class UpdateCheck : public ::testing::Test {
protected:
    // The block must be in place before Check runs, because CheckForUpdate reads the running
    // release and version from it. The short limits let a fetch that hangs end within seconds.
    void SetUp() override {
        HandVersionBlock(VersionBlockOf(kTestVersionStrings));
        site_.homePageURL = server_.BaseURL();
        site_.limits.connectTimeout = 2s;
        site_.limits.transferTimeout = 3s;
        site_.limits.lowSpeedTime = 1s;
    }
    // The handed block sits in VersionData, outside the fixture, and would otherwise be read by
    // the next test as well.
    void TearDown() override { VersionData::Reset(); }

    // Passes site_ as it is at the time of the call, so a test may change the address first.
    TUpdateCheckResult Check(const std::string& program = kProgram) {
        return CheckForUpdate(program, site_);
    }
    // The path is the one that the check appends to homePageURL. A later call replaces the page,
    // which lets one test try several in turn.
    void Publish(const std::string& text) { server_.Write("products/versions.ini", text); }

    // One server per test, so Requests() lists the fetches of that test alone.
    TLocalWebServer server_;
    TUpdateSite site_;
};

// The available version is shown even when nothing newer exists; the download address stays empty
// and info holds kLatest in place of the file's DisplayText.
void ExpectLatest(const TUpdateCheckResult& result, const std::string& available) {
    EXPECT_EQ(result.info, kLatest);
    EXPECT_EQ(result.installedVersion, "2.0.0.18");
    EXPECT_EQ(result.availableVersion, available);
    EXPECT_FALSE(result.newerRelease);
    EXPECT_EQ(result.downloadAddress, "");
}

// The installed version is still filled in, since it comes from the version block and not from the
// fetched page.
void ExpectNotRetrieved(const TUpdateCheckResult& result) {
    EXPECT_EQ(result.info, kCouldNotRetrieve);
    EXPECT_EQ(result.installedVersion, "2.0.0.18");
    EXPECT_EQ(result.availableVersion, "-");
    EXPECT_FALSE(result.newerRelease);
}

} // namespace

// A comment line and another program's section stand before the wanted one and have to be passed
// over. Release 6 against the running 5 makes the offer.
TEST_F(UpdateCheck, NewerReleaseIsOfferedWithTheFilesTextsAndLink) {
    Publish("; Marbleck products\r\n" + Entry("Other.exe", "99") + Entry("MKSUMW.exe", "6"));
    const TUpdateCheckResult result = Check();
    EXPECT_EQ(result.info, "Release 2.1.0 is available. It adds <b>speed</b>.");
    EXPECT_EQ(result.installedVersion, "2.0.0.18");
    EXPECT_EQ(result.availableVersion, "2.1.0");
    EXPECT_TRUE(result.newerRelease);
    EXPECT_EQ(result.downloadAddress, "https://example.com/files/MKSUMW-2.1.0.zip");
    // One request in total: the check fetches the update file once and does not touch the offered
    // download.
    EXPECT_EQ(server_.Requests(), std::vector<std::string>{"/products/versions.ini"});
}

// The comparison is strict: 5 against 5 is no newer release, and zero and negative numbers simply
// lie below it.
TEST_F(UpdateCheck, SameOrOlderReleaseIsTheLatest) {
    for (const char* release : {"5", "4", "-1", "0"}) {
        Publish(Entry("MKSUMW.exe", release));
        SCOPED_TRACE(release);
        ExpectLatest(Check(), "2.1.0");
    }
}

// 0x6 reads as 6 and beats 5. A release that cannot be read as a number has the effect of 0, so
// the result is kLatest and not an error, unlike an unreadable running release, which throws.
TEST_F(UpdateCheck, ReleaseInHexCountsAndInLettersIsZero) {
    Publish(Entry("MKSUMW.exe", "0x6"));
    EXPECT_TRUE(Check().newerRelease);
    Publish(Entry("MKSUMW.exe", "six"));
    ExpectLatest(Check(), "2.1.0");
    Publish(Entry("MKSUMW.exe", "99999999999")); // beyond 32 bits: no number either
    ExpectLatest(Check(), "2.1.0");
}

// A page counts when it has this program's section with a Release line inside it. A section
// without that line is treated as a failed fetch, whereas a Release with unreadable text gives
// kLatest.
TEST_F(UpdateCheck, PageThatIsNoUpdateFileForThisProgramIsNotRetrieved) {
    const std::string pages[] = {
        Entry("Other.exe", "99"),
        "<html><body>Moved</body></html>",
        "",
        "[MKSUMW.exe]\r\nVersion=2.1.0\r\nDisplayText=no release number\r\n",
        "Release=6\r\n[MKSUMW.exe]\r\n", // the number stands outside the section
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        Publish(page);
        ExpectNotRetrieved(Check());
    }
}

TEST_F(UpdateCheck, ByteOrderMarkAndLineEndsOfAnyKindReadAsUsual) {
    const std::string entry = Entry("MKSUMW.exe", "6");
    std::string crOnly = entry;
    std::string lfOnly = entry;
    // Entry ends its lines with CRLF, so taking out one of the two characters leaves lines that
    // end in the other alone.
    std::erase(crOnly, '\n');
    std::erase(lfOnly, '\r');
    // The byte order mark lands directly before the first '[', where it would hide the section
    // header if it were not skipped.
    for (const std::string& file : {"\xEF\xBB\xBF" + entry, crOnly, lfOnly}) {
        SCOPED_TRACE(file);
        Publish(file);
        const TUpdateCheckResult result = Check();
        EXPECT_EQ(result.info, "Release 2.1.0 is available. It adds <b>speed</b>.");
        EXPECT_EQ(result.availableVersion, "2.1.0");
        EXPECT_EQ(result.downloadAddress, "https://example.com/files/MKSUMW-2.1.0.zip");
    }
}

// kProgram ends in MKSUMW.exe while the section is spelled mksumw.EXE, and still the two match.
TEST_F(UpdateCheck, SectionIsTheExecutablesFileNameWithoutRegardToLetterCase) {
    Publish(Entry("mksumw.EXE", "6") + Entry("Sumwick-portable.exe", "7"));
    EXPECT_TRUE(Check().newerRelease);
    // A copy under another name looks up the entry of that name.
    Publish(Entry("MKSUMW.exe", "6") + Entry("Sumwick-portable.exe", "5"));
    // The entry of that name has release 5, equal to the running one; the MKSUMW.exe entry with 6
    // would have been offered.
    ExpectLatest(Check("/home/me/bin/Sumwick-portable.exe"), "2.1.0");
}

// Location and FileName are joined as they stand, with no slash put between, so the update file
// has to end its Location with one.
TEST_F(UpdateCheck, LocationWithoutSlashRunsIntoTheFileName) {
    Publish(Entry("MKSUMW.exe", "6", "https://example.com/files"));
    EXPECT_EQ(Check().downloadAddress, "https://example.com/filesMKSUMW-2.1.0.zip");
}

// The published file is reached through the server's redirect path, and its release 6 must still
// arrive.
TEST_F(UpdateCheck, FollowsARedirectOfTheUpdateAddress) {
    Publish(Entry("MKSUMW.exe", "6"));
    site_.homePageURL = server_.BaseURL() + "/redirect/2";
    EXPECT_TRUE(Check().newerRelease);
}

TEST_F(UpdateCheck, FailedFetchShowsTheRetrievalMessage) {
    Publish(Entry("MKSUMW.exe", "6"));
    // Nothing listens on this port, so the connection itself fails.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    for (const std::string& base :
         {closed, server_.BaseURL() + "/nothing-here", server_.BaseURL() + "/slow",
          std::string("file://") + server_.Folder().string()}) {
        SCOPED_TRACE(base);
        ExpectNotRetrieved(CheckForUpdate(kProgram, TUpdateSite{base, site_.limits}));
    }
    // Over the size limit, although it would offer release 6.
    Publish(Entry("MKSUMW.exe", "6") + std::string(64 * 1024, ';'));
    // The entry stands in front of the 65536 semicolons, so a fetch that cut the page at the limit
    // instead of failing would still find release 6.
    ExpectNotRetrieved(Check());
}

// The running release is converted before the request is made, and a bad one reaches the caller as
// EConvertError, not as a result with a message.
TEST_F(UpdateCheck, RunningReleaseThatIsNoIntegerStopsBeforeTheFetch) {
    Publish(Entry("MKSUMW.exe", "6"));
    struct TCase {
        TKeyValues strings;
        const char* message;
    };
    // A Release that is present but empty reads as (unknown), while a missing key or a block
    // without strings leaves the text empty; hence the different messages.
    const TCase cases[] = {
        {TestVersionStringsExcept({}, {{"Release", "five"}}),
         "'five' is not a valid integer value"},
        {TestVersionStringsExcept({}, {{"Release", ""}}),
         "'(unknown)' is not a valid integer value"},
        {TestVersionStringsExcept({"Release"}), "'' is not a valid integer value"},
        {{}, "'' is not a valid integer value"},
    };
    for (const TCase& c : cases) {
        HandVersionBlock(VersionBlockOf(c.strings));
        try {
            Check();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // Checked after the loop, so it covers the four cases together.
    EXPECT_TRUE(server_.Requests().empty());
}

namespace {

// A program started with its standard input and output on pipes.
class TChildProcess {
public:
    // Gives the child one end of each pipe as descriptors 0 and 1 and keeps the other ends as
    // stdio files. The first argument is both the path to start and the child's argv[0].
    explicit TChildProcess(std::vector<std::string> arguments) {
        int input[2];
        int output[2];
        // O_CLOEXEC keeps the original descriptors out of the child, which would otherwise hold
        // the write end of its own input and not see it end. The copies made by dup2 lose the flag
        // and stay open.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // Holds pointers into arguments, which must stay unchanged until the spawn; the list ends
        // with a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        // The parent's copies of the child's ends are closed next. While output[1] stayed open
        // here, ReadToEnd would wait forever, because a pipe ends when its last writer closes.
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        in_ = ::fdopen(input[1], "w");
        out_ = ::fdopen(output[0], "r");
    }
    // Closes the pipes before waiting: a child still blocked on its input then meets the end of it
    // and can finish, so waitpid returns. A child that did not start has pid_ -1 and is not waited
    // for.
    ~TChildProcess() {
        if (in_ != nullptr)
            std::fclose(in_);
        if (out_ != nullptr)
            std::fclose(out_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    // A copy would close the same files and wait for the same child a second time.
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Without the flush the line would stay in the stdio buffer, and child and test would wait for
    // each other.
    void WriteLine(const std::string& line) {
        std::fputs((line + "\n").c_str(), in_);
        std::fflush(in_);
    }
    // Blocks until a line end or the end of output; the line end is dropped. A child that ended
    // without a word gives an empty string.
    std::string ReadLine() {
        std::string line;
        // c is an int so that EOF stays distinct from the byte 0xFF.
        for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';)
            line += static_cast<char>(c);
        return line;
    }
    // Returns when the child has closed its output, in practice when it has ended; line ends are
    // kept.
    std::string ReadToEnd() {
        std::string text;
        for (int c; (c = std::fgetc(out_)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

} // namespace

// A package upgrade replaces the program's file while the old program runs on. Its
// update check still knows its own release and version and looks up its own section.
TEST(UpgradedProgram, ChecksWithItsOwnVersionAfterItsFileWasReplacedOrRemoved) {
    // The program's own version and release, whatever they are: the stand-in has the same
    // block. The file offers the next release.
    std::string version;
    std::string release;
    // Index 2 is the string the child prints as its installed version, index 10 is Release.
    ReadVersionString(ExecutablePath(), 2, version);
    ReadVersionString(ExecutablePath(), 10, release);
    TLocalWebServer server;
    // The section name equals the file name of the copy made below, from which the child derives
    // the section it looks up.
    server.Write("products/versions.ini",
                 "[MKSUMW]\r\nRelease=" + std::to_string(TextToInt(release) + 1) +
                     "\r\nVersion=2.1.0\r\n");
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"replaced",
         [](const fs::path& program) {
             // Written under another name and then renamed: the path gets a new file while the
             // running process keeps the old one. Linux refuses to open a running program's file
             // for writing.
             std::ofstream(program.string() + ".new") << "#!/bin/sh\necho the next release\n";
             fs::rename(program.string() + ".new", program);
         }},
        {"removed", [](const fs::path& program) { fs::remove(program); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder per round, since the change destroys the copy.
        const TScratchFolder folder;
        const fs::path program = folder.Path() / "MKSUMW";
        fs::copy_file(MKSUMW_UPGRADED_PROGRAM, program);
        {
            TChildProcess running({program.string(), server.BaseURL()});
            // Reading "ready" proves that the program has started, and it waits for "go" before
            // checking, so the change falls between the two without a timed pause.
            ASSERT_EQ(running.ReadLine(), "ready");
            c.change(program);
            running.WriteLine("go");
            EXPECT_EQ(running.ReadToEnd(), version + "\n2.1.0\nnewer\n");
        }
    }
}
