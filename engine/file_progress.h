#pragma once
// How far the hashing of a file has come; written by the worker thread that hashes it,
// read by the window for its progress bar.

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

struct TFileProgress {
    std::atomic<std::int64_t> size{0};
    std::atomic<std::int64_t> position{0};

    void Note(std::int64_t fileSize, std::int64_t read) {
        size.store(fileSize, std::memory_order_relaxed);
        position.store(read, std::memory_order_relaxed);
    }
};

// The size and position of the first of the files a run holds in order (a queue of
// std::shared_ptr<TFileProgress>), the one it waits on; none while it holds none.
template <typename Queue>
std::pair<std::int64_t, std::int64_t> WaitedFileProgressOf(const Queue& held) {
    if (held.empty() || !held.front())
        return {0, 0};
    const TFileProgress& file = *held.front();
    return {file.size.load(std::memory_order_relaxed),
            file.position.load(std::memory_order_relaxed)};
}
