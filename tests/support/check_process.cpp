/*
 * Runs a program in a forked child whose standard streams are temporary files, then waits for it
 * and collects its output and exit status. Under root the child gives up its user and groups
 * before it enters the folder and starts the program. The same switch serves a trial child that
 * only tests access and answers through its exit status. Programs that this user could not reach
 * are first placed, together with their module, in a scratch folder kept until the process ends.
 */
#include "check_process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string TempFile(const char* what) {
    // mkstemp replaces the six X's in place, so path holds the real name only after the call.
    std::string path = "/tmp/mksumw-check-" + std::string(what) + "-XXXXXX";
    const int fd = ::mkstemp(path.data());
    ::fchmod(fd, 0666);
    ::close(fd);
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Tells on the child's standard error what failed, and ends the child with status.
[[noreturn]] void ChildFails(int status, const std::string& what) {
    // Call this directly after the failing call: the text is built from errno, which any later
    // call may overwrite.
    const std::string line = "RunProcess: cannot " + what + " as uid " +
                             std::to_string(::geteuid()) + ": " + std::strerror(errno) + "\n";
    // Plain write and _exit bypass the stdio buffers and static destructors inherited from the
    // parent. A normal exit could print buffered text twice and remove the parent's
    // TProgramFolder.
    [[maybe_unused]] const ssize_t written = ::write(2, line.data(), line.size());
    ::_exit(status);
}

// In a child: takes the children's user when running as root.
bool BecomeChildUser() {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. Without root nothing changes and the answer is true.
    return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(kChildUserWhenRoot) == 0 &&
                                ::setuid(kChildUserWhenRoot) == 0);
}

[[noreturn]] void RunChild(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, const std::string& inPath,
                           const std::string& outPath, const std::string& errPath) {
    // Opened before the user changes, so the files' own folder need not be open to the child's
    // user.
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_TRUNC);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_TRUNC);
    // From here on descriptor 2 is the error file, which is how the text of ChildFails reaches
    // TProcessResult::err. A failure in this step itself has nowhere to report and gives only
    // status 126.
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0)
        ::_exit(126);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ::unsetenv(name);
    if (!BecomeChildUser())
        ChildFails(126, "take the children's user");
    // Entered after the change of user, so the folder's permissions are tested for that user. A
    // relative program path with a slash is then resolved from this folder.
    if (::chdir(folder.c_str()) != 0)
        ChildFails(126, "enter " + folder);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execvp(program.c_str(), argv.data());
    // Reached only if execvp failed, since on success it does not return.
    ChildFails(127, "start " + program);
}

// The deepest folder that holds both files.
fs::path CommonFolder(const fs::path& a, const fs::path& b) {
    fs::path common;
    // Compares whole path components, so /b/app and /b/apple share /b, not /b/app.
    for (auto x = a.begin(), y = b.begin(); x != a.end() && y != b.end() && *x == *y; ++x, ++y)
        common /= *x;
    return common;
}

// Puts file at the same place relative to folder as it has relative to from, every folder
// on the way open to all.
fs::path PlaceBeside(const fs::path& file, const fs::path& from, const fs::path& folder) {
    // For example, /b/app/P taken from /b into /t/1 becomes /t/1/app/P.
    const fs::path place = folder / file.lexically_relative(from);
    fs::create_directories(place.parent_path());
    // Sets the modes explicitly because the umask may have narrowed them at creation. The walk
    // ends after folder itself, which requires place to lie beneath it.
    for (fs::path up = place.parent_path(); up != folder.parent_path(); up = up.parent_path())
        fs::permissions(up, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    std::error_code notLinked;
    // A hard link cannot cross filesystems, and the copy covers that case.
    fs::create_hard_link(file, place, notLinked);
    if (notLinked)
        fs::copy_file(file, place);
    return place;
}

// The scratch folder of ProgramForChildren, removed at the end of the process.
class TProgramFolder {
public:
    TProgramFolder() {
        std::string pattern = (fs::temp_directory_path() / "mksumw-program-XXXXXX").string();
        // mkdtemp opens the folder to its owner only, hence the chmod. On failure path_ stays
        // empty, which ProgramForChildren checks.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            ::chmod(path_.c_str(), 0755);
        }
    }
    ~TProgramFolder() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    TProgramFolder(const TProgramFolder&) = delete;
    TProgramFolder& operator=(const TProgramFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::string& input) {
    const std::string inPath = TempFile("in");
    const std::string outPath = TempFile("out");
    const std::string errPath = TempFile("err");
    // The temporary stream is closed at the end of this statement, so the input is on file before
    // the fork.
    std::ofstream(inPath, std::ios::binary) << input;
    TProcessResult result;
    const pid_t child = ::fork();
    if (child == 0)
        RunChild(program, arguments, folder, inPath, outPath, errPath);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    // Files, unlike pipes, take any amount of output while the parent just waits, so a talkative
    // child cannot block.
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    for (const std::string& path : {inPath, outPath, errPath})
        std::remove(path.c_str());
    return result;
}

std::string ProgramForChildren(const std::string& program, const std::string& windowModule) {
    if (::geteuid() != 0)
        return program;
    static TProgramFolder folder;
    static std::map<std::string, std::string> copies; // by program, each in a folder of its own
    if (folder.Path().empty())
        return program; // WhyChildrenCannotRun tells
    // This inserts an empty entry for a new program before size() is read below, so the first
    // folder is named 1. The key is the program alone: a later call returns the first copy
    // whatever module it names.
    std::string& copy = copies[program];
    if (copy.empty()) {
        const fs::path real = fs::canonical(program);
        const fs::path module = fs::canonical(windowModule);
        // With build/app/P and build/lib/m.so this is build, so the program still finds
        // ../lib/m.so from its new place.
        const fs::path from = CommonFolder(real.parent_path(), module.parent_path());
        const fs::path into = folder.Path() / std::to_string(copies.size());
        copy = PlaceBeside(real, from, into).string();
        PlaceBeside(module, from, into);
    }
    return copy;
}

std::string WhyChildrenCannotRun(const std::string& program, const std::string& folder) {
    // The trial needs its own process because a dropped root user cannot be taken back.
    const pid_t child = ::fork();
    if (child == 0) {
        if (!BecomeChildUser())
            ::_exit(1);
        // access judges by the real user, which setuid called as root changes too. The program is
        // tested first, so status 2 hides a closed folder.
        if (::access(program.c_str(), X_OK) != 0)
            ::_exit(2);
        ::_exit(::access(folder.c_str(), X_OK) == 0 ? 0 : 3);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "no child process could be started to try";
    const std::string user = ::geteuid() == 0 ? "nobody" : "this user";
    switch (WEXITSTATUS(status)) {
    case 0:
        return "";
    case 1:
        return "the tests run as root and could not take the user nobody for the program";
    case 2:
        return "the user " + user + " may not run " + program +
               " (a folder on its way may be closed to that user); run the tests with TMPDIR "
               "set to a folder every user may enter";
    default:
        return "the user " + user + " may not enter the folder " + folder +
               "; run the tests with TMPDIR set to a folder every user may enter";
    }
}
