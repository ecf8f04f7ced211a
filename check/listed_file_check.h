#pragma once
// The work of one listed file in the terminal mode: open it, hash it, compare the sum.
// Runs on the worker threads, so it keeps nothing between calls and reports failures
// as values.

#include "digest/checksum_algorithm.h"
#include "digest/md5_2.h"
#include "platform/errors.h"
#include "platform/known_size_file_stream.h"

#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// path: the file to open, taken from the folder open at folder (a descriptor) when
// relative; listedSum: the hexadecimal digits of a sum of algorithm.
TFileCheck CheckListedFile(const std::string& path, std::string_view listedSum,
                           TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5,
                           int folder = AT_FDCWD);

// The steps of CheckListedFile, for those who hash the file themselves.
// Opens the file for hashing; nullptr, and the reason in failure, when it cannot be opened.
std::unique_ptr<TKnownSizeFileStream> OpenListedFile(const std::string& path, TFileCheck& failure,
                                                     int folder = AT_FDCWD);
TFileCheck CompareListedSum(const TFileDigest& digest, std::string_view listedSum);
TFileCheck CompareListedSum(const std::vector<std::uint8_t>& digest, std::string_view listedSum);
TFileCheck ReadFailure(const EReadError& error);
