#pragma once
// A worker thread's share of a verifier's window, checked many files at once in the lanes
// of one core: the worker claims entries while the lanes have room, starts each, and
// finishes them as their checks are done, in any order.

#include "digest/hash_stop.h"
#include "engine/lane_file_checks.h"

#include <cstddef>
#include <vector>

// begin(checks, entry, slot) starts the entry's check in checks (with slot as its token)
// or does the whole check itself; true when the check is left running in the lanes.
template <typename Share, typename Begin>
void CheckShareInLanes(Share& share, TReadRule rule, Begin begin) {
    TLaneFileChecks checks(rule);
    std::vector<std::size_t> done;
    while (!share.Stop().StopRequested()) {
        while (checks.HasRoom()) {
            const bool idle = !checks.Busy();
            const std::size_t slot = share.Claim(idle);
            if (slot == Share::kNone) {
                if (idle)
                    return; // the list is done, or the work stopped
                break;
            }
            if (begin(checks, share.At(slot), slot))
                continue;
            share.Finish(slot);
        }
        checks.Run(done, share.Stop());
        share.Finish(done);
        done.clear();
    }
}
