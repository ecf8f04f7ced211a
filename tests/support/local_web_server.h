#pragma once
// A real web server on 127.0.0.1 for the tests of downloads: Python's http.server with
// the test paths of update_server.py, serving a fresh folder of its own. It listens on a
// free port, answers only the loopback address and stops with this object (and by
// itself after a while, should the test die).

#include "scratch_folder.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class TLocalWebServer {
public:
    // With tls, it speaks https with a self-signed certificate.
    explicit TLocalWebServer(bool tls = false);
    ~TLocalWebServer();
    TLocalWebServer(const TLocalWebServer&) = delete;
    TLocalWebServer& operator=(const TLocalWebServer&) = delete;

    // "http://127.0.0.1:<port>" (or https); empty when the server did not start.
    std::string BaseURL() const;
    // Puts a file into the served folder; name may hold subfolders.
    void Write(const std::string& name, const std::string& bytes) const;
    // Paths of the requests answered so far, in order.
    std::vector<std::string> Requests() const;
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    // With tls, the certificate it speaks with, for a client told to trust it.
    std::string Certificate() const { return (folder_.Path() / "tls-certificate.pem").string(); }
    // Stops answering; the port is closed afterwards.
    void Stop();

private:
    TScratchFolder folder_;
    pid_t pid_ = -1;
    int stdinPipe_ = -1;
    int port_ = 0;
    bool tls_ = false;
};

// A loopback port on which nothing listens (free a moment ago).
int ClosedLoopbackPort();
