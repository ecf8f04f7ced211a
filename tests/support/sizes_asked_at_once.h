#pragma once
// While it lives, the threads that ask the sizes of a run's files keep the normal
// priority: a test that waits for a sum must not wait on processors that other tests
// running beside it keep busy.

#include "engine/listed_sizes.h"

struct TSizesAskedAtOnce {
    TSizesAskedAtOnce() { TListedSizes::atLowestPriority = false; }
    ~TSizesAskedAtOnce() { TListedSizes::atLowestPriority = true; }
    TSizesAskedAtOnce(const TSizesAskedAtOnce&) = delete;
    TSizesAskedAtOnce& operator=(const TSizesAskedAtOnce&) = delete;
};
