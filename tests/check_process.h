#pragma once
// Runs a program as a child process for tests of the terminal mode: given arguments,
// current folder and standard input, without any display in its environment, and as
// an ordinary user when the tests run as root, so that file permissions apply to it.

#include <string>
#include <vector>

struct TProcessResult {
    std::string out;
    std::string err;
    int status = -1; // the exit status, or -1 when the process did not exit normally
};

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::string& input = "");

// The uid that RunProcess runs children as when the tests run as root.
constexpr unsigned kChildUserWhenRoot = 65534; // nobody
