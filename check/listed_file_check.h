#pragma once
// The work of one listed file in the terminal mode: open it, hash it, compare the sum.
// Runs on the worker threads, so it keeps nothing between calls and reports failures
// as values.

#include <string>
#include <string_view>

enum class TFileCheckOutcome {
    Matched,
    DifferentSum,
    Missing,    // nothing exists at the path
    Unreadable, // something exists there but could not be opened or read to its end
};

struct TFileCheck {
    TFileCheckOutcome outcome = TFileCheckOutcome::Unreadable;
    // For Missing and Unreadable: why, in words ("No such file or directory").
    std::string reason;
};

// path: the file to open, already resolved; listedSum: 32 hexadecimal digits.
TFileCheck CheckListedFile(const std::string& path, std::string_view listedSum);
