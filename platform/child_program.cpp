/*
 * Runs another program and collects its standard output through a pipe, within a time and a size
 * limit. RunChildProgram spawns the child and ReadOutput reads until the output closes or a limit
 * is passed; in the latter case the child is killed. WaitFor then collects the exit status of
 * every child that was started, so that none is left as a zombie. Reading and waiting share one
 * deadline, taken from a clock that does not jump when the system time is set.
 */
#include "platform/child_program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

// environ with each of added in place of a variable of its name, or added at the end.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> result;
    // "PATH=/bin" gives "PATH"; an entry without "=" is its own name, since substr then runs to
    // the end.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (std::ranges::none_of(added,
                                 [&](const std::string& a) { return nameOf(a) == nameOf(text); }))
            result.push_back(text);
    }
    result.insert(result.end(), added.begin(), added.end());
    return result;
}

// The pointers lead into texts, which must stay alive and unchanged until the spawn call has
// returned. The closing null is how the system finds the end of the list.
std::vector<char*> NullEnded(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Ties both settings to a scope, so that every return path of RunChildProgram frees them.
class TSpawnSetting {
public:
    TSpawnSetting() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~TSpawnSetting() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    TSpawnSetting(const TSpawnSetting&) = delete;
    TSpawnSetting& operator=(const TSpawnSetting&) = delete;

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

class TPipe {
public:
    TPipe() {
        // Close-on-exec keeps both ends out of the child; only the duplicate made as its
        // descriptor 1 stays open there.
        if (::pipe2(ends_, O_CLOEXEC) != 0)
            ends_[0] = ends_[1] = -1;
    }
    ~TPipe() {
        CloseWriteEnd();
        if (ends_[0] >= 0)
            ::close(ends_[0]);
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    bool Open() const { return ends_[0] >= 0; }
    int ReadEnd() const { return ends_[0]; }
    int WriteEnd() const { return ends_[1]; }
    void CloseWriteEnd() {
        if (ends_[1] >= 0)
            ::close(ends_[1]);
        // Marked as closed, so that the destructor does not close a number that may by then belong
        // to another file.
        ends_[1] = -1;
    }

private:
    int ends_[2];
};

// Reads the child's output until it closes it, the time is up or it wrote too much.
TChildEnd ReadOutput(int from, TClock::time_point deadline, std::size_t mostOutput,
                     std::string& output) {
    char buffer[16384];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
        // Also keeps a negative time from poll, which would take it as no limit. Less than a whole
        // millisecond rounds to 0 and counts as up.
        if (left.count() <= 0)
            return TChildEnd::TimedOut;
        pollfd wanted{from, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return TChildEnd::TimedOut;
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return TChildEnd::Exited;
        // The limit is checked after appending, so output can exceed it by up to one buffer: with
        // a limit of 20000, two full reads leave 32768 bytes.
        output.append(buffer, static_cast<std::size_t>(got));
        if (output.size() > mostOutput)
            return TChildEnd::TooMuch;
    }
}

// Waits for the child's end, killing it when it outlives the deadline after closing its
// output. Without a process descriptor (a kernel before 5.3) it waits as long as it takes.
int WaitFor(pid_t pid, TClock::time_point deadline) {
    const int processDescriptor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (processDescriptor >= 0) {
        pollfd ended{processDescriptor, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
        int ready;
        do {
            // A deadline already past gives 0, so poll only looks whether the child has ended.
            ready = ::poll(&ended, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        } while (ready < 0 && errno == EINTR);
        // The child has not been waited for yet, so its pid cannot have passed to another process.
        if (ready == 0)
            ::kill(pid, SIGKILL);
        ::close(processDescriptor);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

TChildRun RunChildProgram(const TChildProgram& child) {
    TChildRun run;
    TPipe output;
    if (!output.Open())
        return run;
    TSpawnSetting setting;
    // The child finds its input at an end at once, and its error output is discarded.
    posix_spawn_file_actions_addopen(&setting.actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setting.actions_, output.WriteEnd(), 1);
    posix_spawn_file_actions_addopen(&setting.actions_, 2, "/dev/null", O_WRONLY, 0);
    // A descriptor duplicated onto itself loses its close-on-exec flag in the child.
    for (int descriptor : child.passedDescriptors)
        posix_spawn_file_actions_adddup2(&setting.actions_, descriptor, descriptor);
    // The child does not inherit the caller's blocked signals.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setting.attributes_, &none);
    // Without this flag the signal mask set above would be ignored.
    posix_spawnattr_setflags(&setting.attributes_, POSIX_SPAWN_SETSIGMASK);

    // By convention a program's first argument is its own name.
    std::vector<std::string> argumentTexts{child.program};
    argumentTexts.insert(argumentTexts.end(), child.arguments.begin(), child.arguments.end());
    std::vector<std::string> environmentTexts = ChildEnvironment(child.environment);
    std::vector<char*> arguments = NullEnded(argumentTexts);
    std::vector<char*> environment = NullEnded(environmentTexts);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, child.program.c_str(), &setting.actions_,
                                   &setting.attributes_, arguments.data(), environment.data());
    // The spawn call returns its error number instead of setting errno.
    if (error != 0) {
        run.end = error == ENOENT ? TChildEnd::NotFound : TChildEnd::NotStarted;
        return run;
    }
    // While this copy of the write end is open, the pipe never reports its end, and even a child
    // that finished would seem to time out.
    output.CloseWriteEnd();
    const TClock::time_point deadline = TClock::now() + child.timeLimit;
    run.end = ReadOutput(output.ReadEnd(), deadline, child.mostOutput, run.output);
    // Exited means here only that the output was closed; after the other results the child may
    // still be running, or blocked on a full pipe.
    if (run.end != TChildEnd::Exited)
        ::kill(pid, SIGKILL);
    const int status = WaitFor(pid, deadline);
    // The status would only show our own kill, so the reason found while reading stands.
    if (run.end != TChildEnd::Exited)
        return run;
    // A child ended by a signal counts as timed out once the deadline has passed, when WaitFor may
    // have killed it, and as killed before that.
    if (WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    else
        run.end = TClock::now() >= deadline ? TChildEnd::TimedOut : TChildEnd::Killed;
    return run;
}
