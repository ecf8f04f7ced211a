/*
 * Starts a Python web server script on a scratch folder and talks to it through two pipes. The
 * constructor waits for one line with the port, from which BaseURL builds the address. Tests put
 * files into the folder and read the request log back from it. Stop ends the process, and the
 * destructor calls it too.
 */
#include "local_web_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

namespace {

// Reads one line from fd, waiting at most timeoutMs in all.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    char c = 0;
    // Reading byte by byte leaves anything after the newline in the pipe. A timeout, end of file
    // or error returns what has arrived so far.
    while (line.size() < 100) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0 || read(fd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

} // namespace

TLocalWebServer::TLocalWebServer(bool tls) : tls_(tls) {
    // A proxy set in the environment must not stand between the test and its server.
    setenv("no_proxy", "127.0.0.1", 1);
    // Programs differ in which spelling they read. Both stay set after the object is gone.
    setenv("NO_PROXY", "127.0.0.1", 1);
    int toServer[2];
    int fromServer[2];
    // Close-on-exec keeps the pipe ends out of other programs started meanwhile, where a stray
    // copy would hold back the end of file. The dup2 actions below clear the flag for the server's
    // own two.
    if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipes for the test web server";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toServer[1]);
    posix_spawn_file_actions_addclose(&actions, fromServer[0]);
    std::string script = MKSUMW_TEST_SERVER_SCRIPT;
    std::string folderArgument = folder_.Path().string();
    char python[] = "python3";
    char tlsOption[] = "--tls";
    // Without TLS the first null already ends the list after the folder.
    char* argv[] = {python, script.data(), folderArgument.data(), tls ? tlsOption : nullptr,
                    nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a server that dies early gives end of file
    // at once, not a full timeout.
    close(toServer[0]);
    close(fromServer[1]);
    stdinPipe_ = toServer[1];
    if (spawned != 0) {
        pid_ = -1;
        close(fromServer[0]);
        ADD_FAILURE() << "python3 did not start";
        return;
    }
    const std::string line = ReadLine(fromServer[0], 10'000);
    close(fromServer[0]);
    // For "PORT 8080" the number starts at offset 5. atoi gives 0 for text that is no number,
    // which the next check reports.
    if (line.rfind("PORT ", 0) == 0)
        port_ = std::atoi(line.c_str() + 5);
    if (port_ <= 0)
        ADD_FAILURE() << "the test web server did not report its port: " << line;
}

TLocalWebServer::~TLocalWebServer() {
    Stop();
}

void TLocalWebServer::Write(const std::string& name, const std::string& bytes) const {
    folder_.Write(name, bytes);
}

std::vector<std::string> TLocalWebServer::Requests() const {
    std::vector<std::string> paths;
    // Read afresh at each call; a log that cannot be opened gives an empty list.
    std::ifstream log(folder_.Path() / "requests.log");
    for (std::string line; std::getline(log, line);)
        paths.push_back(line);
    return paths;
}

std::string TLocalWebServer::BaseURL() const {
    if (port_ <= 0)
        return std::string();
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

// Resetting both members makes a second call harmless, as when a test stops the server before the
// destructor runs. waitpid reaps the child, and port_ is kept, so BaseURL still names the address,
// now without its server.
void TLocalWebServer::Stop() {
    if (stdinPipe_ >= 0) {
        close(stdinPipe_);
        stdinPipe_ = -1;
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

int ClosedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Port 0 lets the system choose a free port, and getsockname tells which. The socket never
    // listens and is closed before returning, so the port is not reserved. A failure gives 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}
