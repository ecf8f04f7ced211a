#pragma once
// How the files of a list are read: on how many threads, whether many at once in the
// lanes of the multi-buffer MD5 hasher, and how many entries are held in flight.
//
// The default decides from where the bytes are. Files whose bytes are already in memory
// cost no disk access, so they are read many at once on every processor, on any disk.
// Files that must come from a spinning disk are read one after the other, each in one
// sequential stream, since reading several at once makes the head seek between them.
// Other disks (solid-state, network, memory) take many reads at once. Given a number of
// jobs, that many threads hash in lanes whatever the disk.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct TReadPlan {
    unsigned jobs = 1;
    bool inLanes = false;
    std::size_t window = 1; // entries in flight at most
};

// What the default asks of the system; tests give their own answers.
class TReadProbe {
public:
    virtual ~TReadProbe() = default;
    // Whether the disk holding folder says it spins.
    virtual bool Rotational(const std::string& folder) const = 0;
    // Whether reading path (from the folder open at folder) would wait for the disk.
    virtual bool NeedsDisk(int folder, const std::string& path) const = 0;
    virtual unsigned Processors() const = 0;
    // Whether lanes are switched off (for benchmarks).
    virtual bool LanesOff() const = 0;
};

// The system's answers.
class TSystemReadProbe final : public TReadProbe {
public:
    bool Rotational(const std::string& folder) const override;
    bool NeedsDisk(int folder, const std::string& path) const override;
    unsigned Processors() const override;
    bool LanesOff() const override;
};

// How many of a list's first files the default looks at.
constexpr std::size_t kReadPlanSample = 16;

// Entries in flight in the window's runs: 256 for each worker, more than the read plan
// holds. With lists of many small files the workers and the window then wake once for
// hundreds of results instead of for every few dozen, which on such lists costs more than
// the files.
inline std::size_t RunWindowOf(const TReadPlan& plan) {
    return std::max<std::size_t>(plan.window, std::size_t{plan.jobs} * 256);
}

// jobs: as the user gave it, if at all. listFolder: the folder of the list's files
// (folder, a descriptor of it); sample: some of the first files listed, as opened from
// there.
TReadPlan ChooseReadPlan(std::optional<unsigned> jobs, const std::string& listFolder, int folder,
                         const std::vector<std::string>& sample, const TReadProbe& probe);
