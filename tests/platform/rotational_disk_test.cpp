// Whether a path lies on a spinning disk, read from a sysfs tree made by the test.
#include "platform/rotational_disk.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

// A sysfs tree in a temporary folder, with the device of the folder itself.
class RotationalDisk : public ::testing::Test {
protected:
    void SetUp() override {
        struct stat info {};
        ASSERT_EQ(::stat(fs::temp_directory_path().c_str(), &info), 0);
        device_ = root_ / "dev" / "block" /
                  (std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev)));
    }
    void Flag(const fs::path& queueOwner, const char* value) {
        fs::create_directories(queueOwner / "queue");
        std::ofstream(queueOwner / "queue" / "rotational") << value;
    }
    bool Rotational() { return OnRotationalDisk(fs::temp_directory_path(), root_); }
    TScratchFolder scratch_;
    const fs::path root_ = scratch_.Path();
    fs::path device_;
};

TEST_F(RotationalDisk, ReadsTheDiskOrThePartitionsDisk) {
    EXPECT_FALSE(Rotational()); // no entry
    Flag(device_, "1\n");
    EXPECT_TRUE(Rotational());
    Flag(device_, "0\n");
    EXPECT_FALSE(Rotational());
    fs::remove_all(device_);
    fs::create_directories(device_);
    Flag(device_ / "..", "1\n"); // a partition: the queue is its disk's
    EXPECT_TRUE(Rotational());
    EXPECT_FALSE(OnRotationalDisk("/no/such/path", root_));
}

} // namespace
