#pragma once
// The work of one listed file in the terminal mode: open it, hash it, compare the sum.
// Runs on the worker threads, so it keeps nothing between calls and reports failures
// as values.

#include "checksum_list/verify_entry.h"
#include "digest/checksum_algorithm.h"
#include "digest/hash_stop.h"
#include "digest/md5_2.h"
#include "platform/errors.h"
#include "platform/known_size_file_stream.h"

#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// path: the file to open, taken from the folder open at folder (a descriptor) when
// relative; listedSum: the hexadecimal digits of a sum of algorithm. A stop requested
// while the file is read ends the check with EStopped, within one piece of 64 KiB.
TEntryCheck CheckListedFile(const std::string& path, std::string_view listedSum,
                            TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5,
                            int folder = AT_FDCWD, const THashStop& stop = TNeverStop());

// The steps of CheckListedFile, for those who hash the file themselves.
// Opens the file for hashing; nullptr, and the reason in failure, when it cannot be opened.
std::unique_ptr<TKnownSizeFileStream> OpenListedFile(const std::string& path, TEntryCheck& failure,
                                                     int folder = AT_FDCWD);
TEntryCheck ReadFailure(const EReadError& error);
