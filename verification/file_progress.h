#pragma once
// How far the hashing of a file has come; written by the worker thread that hashes it,
// read by the window for its progress bar.

#include <atomic>
#include <cstdint>

struct TFileProgress {
    std::atomic<std::int64_t> size{0};
    std::atomic<std::int64_t> position{0};

    void Note(std::int64_t fileSize, std::int64_t read) {
        size.store(fileSize, std::memory_order_relaxed);
        position.store(read, std::memory_order_relaxed);
    }
};
