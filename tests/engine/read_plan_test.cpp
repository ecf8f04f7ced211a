// How a list's files are read by default: many at once whenever their bytes are in memory
// or the disk does not spin, one after the other from a spinning disk, and as many jobs
// as the user asks for whatever the disk.
#include "engine/read_plan.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class TFakeProbe final : public TReadProbe {
public:
    bool rotational = false;
    std::vector<std::string> onDisk; // files whose bytes are not in memory
    bool lanesOff = false;
    mutable std::vector<std::string> asked;

    bool Rotational(const std::string&) const override { return rotational; }
    bool NeedsDisk(int, const std::string& path) const override {
        asked.push_back(path);
        return std::find(onDisk.begin(), onDisk.end(), path) != onDisk.end();
    }
    unsigned Processors() const override { return 4; }
    bool LanesOff() const override { return lanesOff; }
};

TEST(ReadPlan, DecidesFromWhereTheBytesAre) {
    const std::vector<std::string> sample = {"a", "b", "c"};
    const struct {
        const char* what;
        std::optional<unsigned> jobs;
        bool rotational;
        std::vector<std::string> onDisk;
        bool lanesOff;
        TReadPlan plan;
        std::size_t asked; // files whose place was asked
    } cases[] = {
        {"solid-state, not in memory", {}, false, {"a", "b", "c"}, false, {4, true, 128}, 0},
        {"spinning, all in memory", {}, true, {}, false, {4, true, 128}, 3},
        {"spinning, one on disk", {}, true, {"b"}, false, {1, false, 32}, 2},
        {"spinning, the first on disk", {}, true, {"a"}, false, {1, false, 32}, 1},
        {"jobs given, spinning, on disk", 2u, true, {"a"}, false, {2, true, 64}, 0},
        {"one job given", 1u, false, {}, false, {1, true, 32}, 0},
        {"lanes off", {}, false, {}, true, {4, false, 128}, 0},
        {"lanes off, jobs given", 3u, true, {"a"}, true, {3, false, 96}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFakeProbe probe;
        probe.rotational = c.rotational;
        probe.onDisk = c.onDisk;
        probe.lanesOff = c.lanesOff;
        const TReadPlan plan = ChooseReadPlan(c.jobs, "/list/folder", AT_FDCWD, sample, probe);
        EXPECT_EQ(plan.jobs, c.plan.jobs);
        EXPECT_EQ(plan.inLanes, c.plan.inLanes);
        EXPECT_EQ(plan.window, c.plan.window);
        EXPECT_EQ(probe.asked.size(), c.asked);
    }
}

// The system's probe: a file just written is in memory; nothing to read needs no disk.
TEST(ReadPlan, SystemProbeFindsAFileJustWrittenInMemory) {
    const TSystemReadProbe probe;
    EXPECT_FALSE(probe.NeedsDisk(AT_FDCWD, "/proc/self/status")); // no regular file on disk
    EXPECT_FALSE(probe.NeedsDisk(AT_FDCWD, "/nonexistent/file"));
    const std::string program = "/proc/self/exe"; // its pages are mapped: in memory
    EXPECT_FALSE(probe.NeedsDisk(AT_FDCWD, program));
    EXPECT_GE(probe.Processors(), 1u);
}

} // namespace
