/*
 * The folder is settled once, on the first call: the one beside the executable if its "complete"
 * file is less than 24 hours old, otherwise one that the script makes in a scratch folder. Later
 * calls return the same path.
 */
#include "signed_downloads.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// The "future" signature is dated three days after the folder was made.
constexpr std::chrono::hours kFreshFor{24};

bool Fresh(const std::filesystem::path& folder) {
    std::error_code error;
    // A missing file sets error instead of throwing, and the folder then counts as not fresh.
    const auto made = std::filesystem::last_write_time(folder / "complete", error);
    return !error && std::filesystem::file_time_type::clock::now() - made < kFreshFor;
}

} // namespace

const std::string& SignedDownloads() {
    static const std::string folder = [] {
        const std::filesystem::path beside =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "signed-downloads";
        if (Fresh(beside))
            return beside.string();
        // Static, so that the folder lasts until the process ends; a plain local would be removed
        // on return. mkdtemp gives access to the owner alone, hence the rights added below.
        static TScratchFolder own;
        // The program under test may run as another user (check_process.h).
        std::filesystem::permissions(
            own.Path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
            std::filesystem::perm_options::add);
        const std::string made = (own.Path() / "signed-downloads").string();
        const std::string command =
            std::string(MKSUMW_SIGNED_DOWNLOADS_SCRIPT) + " '" + made + "' >/dev/null";
        if (std::system(command.c_str()) != 0)
            ADD_FAILURE() << "could not make the signed downloads: " << command;
        return made;
    }();
    return folder;
}
