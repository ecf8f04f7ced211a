// The input is a checksum list. It is read from a file by the reader the verification uses,
// and each line is read into its kind, listed sum and listed name as the verification
// does. The lines must account for the input: no line end or Ctrl-Z in a line, never
// more bytes than the file holds, no more kept of a line than the reader promises; an
// entry has a sum of 32 hexadecimal digits, and no name is longer than a path.
#include "checksum_list/list_entry.h"
#include "checksum_list/list_reader.h"
#include "checksum_list/sum_text.h"
#include "require.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One file in memory for every input, opened afresh by path as the program opens lists.
int ListFile() {
    static const int fd = ::memfd_create("md5-list", MFD_CLOEXEC);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ListFile();
    Require(fd >= 0 && ::ftruncate(fd, 0) == 0);
    Require(size == 0 || ::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));

    TListReader reader("/proc/self/fd/" + std::to_string(fd));
    TKeptListLine line;
    std::uint64_t lineBytes = 0;
    while (reader.ReadLine(line)) {
        lineBytes += line.length;
        Require(lineBytes <= size);
        Require(line.text.size() <= TKeptListLine::kWholeBytes);
        Require(line.Cut() ? line.text.size() == TKeptListLine::kWholeBytes
                           : line.text.size() == line.length);
        Require(line.text.find_first_of("\r\n\x1a") == std::string::npos);
        const TListEntry entry = ReadUnnamedListEntry(line);
        if (entry.kind == TListLineKind::Comment || entry.kind == TListLineKind::Blank)
            continue;
        Require(entry.sum.size() <= 32 && entry.name.size() < PATH_MAX);
        Require(entry.kind == TListLineKind::NotAChecksumLine || IsMD5SumText(entry.sum));
        Require(!line.Cut() || entry.nameTooLong);
        SameSumText("900150983cd24fb0d6963f7d28e17f72", entry.sum);
    }
    return 0;
}
