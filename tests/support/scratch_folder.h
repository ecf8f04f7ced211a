#pragma once
// A fresh folder for one test, removed with all it holds when the object goes: folders
// locked by the test included, also for a user whom the locks bind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes bytes to name (subfolders are made) and returns the file's full path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The names in the folder itself other than the expected ones: left-overs.
    std::vector<std::string> NamesBesides(const std::vector<std::string>& expected) const;

private:
    std::filesystem::path path_;
};

// Every byte of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// A test with a scratch folder of its own.
class TScratchFolderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) const {
        return scratch_.Write(name, bytes);
    }

    TScratchFolder scratch_;
    const std::filesystem::path folder_ = scratch_.Path();
};
