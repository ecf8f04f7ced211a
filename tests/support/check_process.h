#pragma once
// Runs a program as a child process for tests of the terminal mode: given arguments,
// current folder and standard input, without any display in its environment, and as
// an ordinary user when the tests run as root, so that file permissions apply to it.

#include <string>
#include <vector>

struct TProcessResult {
    std::string out;
    std::string err; // also why the child could not start the program, if it could not
    int status = -1; // the exit status, or -1 when the process did not exit normally
};

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::string& input = "");

// The uid that RunProcess runs children as when the tests run as root.
constexpr unsigned kChildUserWhenRoot = 65534; // nobody

// The program as RunProcess's children may start it. The build may lie where only root
// may go (a clone in /root), so when the tests run as root this is a hard link to the
// program (a copy where links are not possible), with its window module at the same
// place relative to it, in a scratch folder that the children's user may enter. The
// folder goes when the process ends.
std::string ProgramForChildren(const std::string& program, const std::string& windowModule);

// Why RunProcess's children could not start the program in the folder; empty when they
// can. A test that needs them skips with this reason.
std::string WhyChildrenCannotRun(const std::string& program, const std::string& folder);
