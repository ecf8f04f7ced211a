#pragma once
// The sum of the sizes of the files a checksum list names, for the time left of a run.
// Asked of the system on a thread of its own at the lowest priority, so that it takes
// only processor time that nothing else wants, and of that at most a sixteenth of one
// processor. Nobody waits for that thread: on a busy machine it may not run for a long
// while, so ending the count only tells it to stop, and the thread holds what it uses
// itself (the list's name, a descriptor of its folder).

#include "checksum_list/list_entry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class TListedSizes {
public:
    TListedSizes();
    // Tells the thread to stop, without waiting for it.
    ~TListedSizes();
    TListedSizes(const TListedSizes&) = delete;
    TListedSizes& operator=(const TListedSizes&) = delete;

    // Starts summing the sizes of the regular files of the list at md5Path, its lines read
    // by rules and relative names taken from folder (a descriptor). Once only. Throws
    // std::system_error when no thread can be started.
    void Start(const std::string& md5Path, int folder, const TListLineRules& rules);

    // The sum, once every listed file was asked for; -1 until then, and when the list
    // could not be read.
    std::int64_t Bytes() const { return shared_->bytes.load(std::memory_order_relaxed); }

private:
    struct TShared {
        std::atomic<bool> ending{false};
        std::atomic<std::int64_t> bytes{-1};
    };
    std::shared_ptr<TShared> shared_;
};
