// What putting a save on disk costs: a list of 100 and of 100,000 lines saved over an
// older one, as the program saves it (the file and its folder synced), beside the same
// steps without the syncs.
//
// Usage: save_sync_bench FOLDER [ROUNDS]
#include "platform/atomic_file_write.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ListOf(int lines) {
    std::string list;
    for (int line = 0; line < lines; ++line)
        list += "d41d8cd98f00b204e9800998ecf8427e *photos/2024/img_" + std::to_string(line) +
                ".jpg\r\n";
    return list;
}

// The same steps without the syncs: a new file beside the target, renamed over it.
void SaveWithoutSync(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// The median of rounds saves, in milliseconds.
double MedianMs(int rounds, const std::function<void()>& save) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        save();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/bench.md5";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    for (const int lines : {100, 100000}) {
        const std::string list = ListOf(lines);
        const double synced = MedianMs(rounds, [&] { WriteFileAtomically(path, list); });
        const double unsynced = MedianMs(rounds, [&] { SaveWithoutSync(path, list); });
        std::printf("%7d lines (%9zu bytes): %8.2f ms synced, %8.2f ms without syncs\n", lines,
                    list.size(), synced, unsynced);
    }
    ::unlink(path.c_str());
    return 0;
}
