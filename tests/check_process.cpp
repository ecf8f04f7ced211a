/*
 * Runs a program in a child process and collects its exit status and what it wrote. The three
 * standard streams are temporary files rather than pipes, so a child with much output cannot block
 * while the parent waits, and no reading loop is needed. The parent therefore writes the input
 * before the fork and reads the outputs only after the wait, then removes the three files. The
 * child ends in exec or _exit: 126 tells of a failed setup step and 127 of a failed exec.
 */
#include "check_process.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string TempFile(const char* what) {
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

[[noreturn]] void RunChild(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, const std::string& inPath,
                           const std::string& outPath, const std::string& errPath) {
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_TRUNC);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_TRUNC);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0)
        ::_exit(126);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ::unsetenv(name);
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups or gid. The streams are already open by now, so the switch does not affect them.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kChildUserWhenRoot) != 0 ||
                             ::setuid(kChildUserWhenRoot) != 0))
        ::_exit(126);
    if (::chdir(folder.c_str()) != 0)
        ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
}

} // namespace

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::string& input) {
    const std::string inPath = TempFile("in");
    const std::string outPath = TempFile("out");
    const std::string errPath = TempFile("err");
    std::ofstream(inPath, std::ios::binary) << input;
    TProcessResult result;
    const pid_t child = ::fork();
    if (child == 0)
        RunChild(program, arguments, folder, inPath, outPath, errPath);
    int status = 0;
    // A failed fork or a child ended by a signal leaves status at its default of -1.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    for (const std::string& path : {inPath, outPath, errPath})
        std::remove(path.c_str());
    return result;
}
