/*
 * The constructor has mkdtemp make a uniquely named folder in the system's temporary folder, and
 * the destructor unlocks the tree and removes it. When none could be made, the test fails and
 * path_ stays empty, which tells the destructor to touch nothing.
 */
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Gives every folder below path its owner's rights back, each before it is listed.
void Unlock(const fs::path& path) {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // A folder that still cannot be listed gives an end iterator, so the loop is skipped.
    // symlink_status does not follow links: a folder elsewhere that a link points to keeps its
    // rights.
    for (const auto& entry : fs::directory_iterator(path, ignored))
        if (entry.symlink_status(ignored).type() == fs::file_type::directory)
            Unlock(entry.path());
}

} // namespace

TScratchFolder::TScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "mksumw-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern holds the path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no scratch folder could be made in " << fs::temp_directory_path();
    else
        path_ = pattern;
}

TScratchFolder::~TScratchFolder() {
    if (path_.empty())
        return;
    Unlock(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = path_ / name;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::vector<std::string>
TScratchFolder::NamesBesides(const std::vector<std::string>& expected) const {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(path_)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            others.push_back(name);
    }
    return others;
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
