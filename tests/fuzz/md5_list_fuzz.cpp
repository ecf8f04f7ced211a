// The input is an MD5 file. It is read from a file by the reader the verification uses,
// and each line is classified and split into listed sum and listed name as the
// verification does. The lines must account for the input: no line end or Ctrl-Z in a
// line, never more bytes than the file holds, sums of at most 32 characters.
#include "require.h"
#include "tasks/listed_path.h"
#include "tasks/md5_file_line.h"
#include "tasks/md5_file_reader.h"
#include "tasks/sum_text.h"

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

    TMD5FileReader reader("/proc/self/fd/" + std::to_string(fd));
    std::string line;
    std::size_t lineBytes = 0;
    while (reader.ReadLine(line)) {
        lineBytes += line.size();
        Require(lineBytes <= size);
        Require(line.find_first_of("\r\x1a") == std::string::npos);
        if (ClassifyMD5Line(line) != TMD5LineKind::Entry)
            continue;
        const std::string_view sum = ListedSum(line);
        const std::string_view name = ListedName(line);
        Require(sum.size() <= 32 && (name.empty() || name.size() + 34 == line.size()));
        const std::string path = ResolveListedName("/list/folder", name);
        Require(path.size() >= name.size());
        SameSumText("900150983cd24fb0d6963f7d28e17f72", sum);
    }
    return 0;
}
