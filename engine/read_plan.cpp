#include "engine/read_plan.h"

#include "digest/md5/md5_lane_choice.h"
#include "platform/page_cache.h"
#include "platform/rotational_disk.h"
#include "platform/usable_processors.h"

namespace {

// Entries in flight for each job: enough that a large file at the front does not hold
// the other workers for long, few enough that memory stays small.
constexpr std::size_t kWindowPerJob = 32;

TReadPlan ManyAtOnce(unsigned jobs, bool lanesOff) {
    return {jobs, !lanesOff, kWindowPerJob * jobs};
}

} // namespace

bool TSystemReadProbe::Rotational(const std::string& folder) const {
    return OnRotationalDisk(folder);
}

bool TSystemReadProbe::NeedsDisk(int folder, const std::string& path) const {
    return FirstBlockNeedsDisk(folder, path);
}

unsigned TSystemReadProbe::Processors() const {
    return UsableProcessors();
}

bool TSystemReadProbe::LanesOff() const {
    return MD5LanesOff();
}

TReadPlan ChooseReadPlan(std::optional<unsigned> jobs, const std::string& listFolder, int folder,
                         const std::vector<std::string>& sample, const TReadProbe& probe) {
    if (jobs)
        return ManyAtOnce(*jobs, probe.LanesOff());
    // One file of the sample that must come from a spinning disk tells that the list's
    // files are not all in memory. One thread reads them one after the other; the entries
    // in flight let it go on to the next file while the last one's result is taken.
    if (probe.Rotational(listFolder.empty() ? "." : listFolder))
        for (const std::string& path : sample)
            if (probe.NeedsDisk(folder, path))
                return {1, false, kWindowPerJob};
    return ManyAtOnce(probe.Processors(), probe.LanesOff());
}
