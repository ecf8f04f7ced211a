#include "platform/executable_path.h"

#include <filesystem>
#include <system_error>

namespace {

std::string ReadExecutableLink() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Asked once the program is loaded, so that every later question gets the same answer.
const bool kRecordedAtStart = (ExecutablePath(), true);

} // namespace

std::string ExecutablePath() {
    // Read once: after an upgrade has replaced or removed the file, the system's answer
    // changes (it names the file "(deleted)"), while the running program stays the same.
    static const std::string path = ReadExecutableLink();
    return path;
}
