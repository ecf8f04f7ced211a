#pragma once
// Runs another program to its end and keeps what it writes on standard output: for the
// tools the program drives through their machine-readable output. The child gets no
// input, its standard error goes nowhere, and it is killed when it runs too long or
// writes too much, so a child that hangs or floods holds nobody up.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

struct TChildProgram {
    std::string program;                // looked up in PATH when it holds no "/"
    std::vector<std::string> arguments; // after the program's name
    // "NAME=VALUE" added to the environment, or in place of a variable of that name.
    std::vector<std::string> environment;
    // Descriptors of the caller that the child gets under the same numbers.
    std::vector<int> passedDescriptors;
    std::chrono::milliseconds timeLimit{10000};
    std::size_t mostOutput = 1024 * 1024;
};

enum class TChildEnd {
    Exited,     // ran to its end; exitStatus holds its status
    NotFound,   // the program is not installed
    Killed,     // ended by a signal it was sent by someone else
    TimedOut,   // ran longer than the time limit and was killed
    TooMuch,    // wrote more than mostOutput and was killed
    NotStarted, // the system could not start it
};

struct TChildRun {
    TChildEnd end = TChildEnd::NotStarted;
    int exitStatus = -1;
    std::string output; // its standard output, whole when it Exited
};

TChildRun RunChildProgram(const TChildProgram& child);
