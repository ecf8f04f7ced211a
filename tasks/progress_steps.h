#pragma once
// The progress steps of files hashed on another thread, run on the window's thread as it
// sees each file come along: one at every third chunk of kHashChunkLength, as HashStream
// calls its progress callback, so that the bar moves and events run as if the window
// hashed the file itself. Steps of a file that the window did not see happen run when
// it takes the file's result. A step may let events run, and a later file be taken then
// (behind a window opened at that step): the earlier file's steps end there.

#include "digest/hash_stop.h"
#include "digest/md5_2.h"

#include <cstdint>

class TProgressSteps {
public:
    // progress: called at each step (UpdateProgress); no steps run once stop is requested.
    TProgressSteps(THashProgress progress, const THashStop& stop)
        : progress_(progress), stop_(stop) {}

    // File number file (counted by the caller) is hashed to position of size bytes.
    void Reached(std::int64_t file, std::int64_t size, std::int64_t position);

private:
    THashProgress progress_;
    const THashStop& stop_;
    std::int64_t file_ = -1;
    std::int64_t chunks_ = 0; // chunks of file_ whose steps have run
};
