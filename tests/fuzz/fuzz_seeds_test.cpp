// Every seed of every fuzz target goes through that target's entry point, as the fuzzer
// would start from it: a seed that breaks a reader's rule stops this test as it would stop
// the fuzzer. Each entry point is built under a name of its own (tests/CMakeLists.txt).
#include "platform/version_data.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern "C" int fuzz_entry_list_reader(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_entry_md5_lanes(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_entry_release_number(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_entry_update_file(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_entry_version_data(const std::uint8_t* data, std::size_t size);

namespace {

using TEntry = int (*)(const std::uint8_t*, std::size_t);

// Each seed folder, by the name of its target, and the target's entry point.
const struct {
    const char* target;
    TEntry entry;
} kTargets[] = {
    {"list_reader", fuzz_entry_list_reader},       {"md5_lanes", fuzz_entry_md5_lanes},
    {"release_number", fuzz_entry_release_number}, {"update_file", fuzz_entry_update_file},
    {"version_data", fuzz_entry_version_data},
};

const fs::path kCorpus = MKSUMW_FUZZ_CORPUS;

struct TSeed {
    std::string target;
    TEntry entry;
    fs::path path;
};

void PrintTo(const TSeed& seed, std::ostream* out) {
    *out << seed.target << "/" << seed.path.filename().string();
}

std::vector<TSeed> AllSeeds() {
    std::vector<TSeed> seeds;
    for (const auto& target : kTargets)
        for (const auto& file : fs::directory_iterator(kCorpus / target.target))
            seeds.push_back({target.target, target.entry, file.path()});
    std::sort(seeds.begin(), seeds.end(),
              [](const TSeed& a, const TSeed& b) { return a.path < b.path; });
    return seeds;
}

class FuzzSeeds : public ::testing::TestWithParam<TSeed> {
protected:
    // The version data target leaves the layer reading from its input.
    void TearDown() override { VersionData::Reset(); }
};

TEST_P(FuzzSeeds, PassTheirTargetsEntryPoint) {
    const std::string bytes = ReadFileBytes(GetParam().path);
    EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzSeeds, ::testing::ValuesIn(AllSeeds()),
                         [](const ::testing::TestParamInfo<TSeed>& info) {
                             std::string name =
                                 info.param.target + "_" + info.param.path.filename().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A seed folder without an entry point above would never be replayed.
TEST(FuzzSeedFolders, EachHasItsTargetsEntryPointAndSeeds) {
    for (const auto& folder : fs::directory_iterator(kCorpus)) {
        const std::string name = folder.path().filename().string();
        EXPECT_TRUE(std::any_of(std::begin(kTargets), std::end(kTargets), [&](const auto& target) {
            return name == target.target;
        })) << name;
        EXPECT_FALSE(fs::is_empty(folder.path())) << name;
    }
}

} // namespace
