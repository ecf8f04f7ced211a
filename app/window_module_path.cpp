#include "app/window_module_path.h"

#include "platform/guarded_path.h"
#include "platform/path_names.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Absolute folders fixed when the program was built, and where the module lies relative
// to the program, the same in the build tree and where both are installed.
const char* const kFixedPlaces[][2] = {
    {MKSUMW_BUILD_PROGRAM_FOLDER, MKSUMW_BUILD_WINDOW_MODULE},
    {MKSUMW_INSTALLED_PROGRAM_FOLDER, MKSUMW_INSTALLED_WINDOW_MODULE},
};
constexpr const char* kModuleFromProgram = MKSUMW_WINDOW_MODULE;

// Empty, with the reason in *error, when the path leads nowhere.
std::string RealPath(const std::string& path, int* error = nullptr) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) != nullptr)
        return real;
    if (error != nullptr)
        *error = errno;
    return {};
}

bool Exists(const char* path) {
    return ::access(path, F_OK) == 0;
}

// Without the program's own path, which of the fixed places it came from is unknown: a
// module there is taken only where no one but root and the user may have changed it (a
// build tree of another user's, for root).
TWindowModulePath FixedModule(const std::string& why) {
    for (const auto& [folder, module] : kFixedPlaces)
        if (Exists(module) && !PathOthersMayChange(RealPath(module)))
            return {module, {}};
    return {{},
            why +
                ", and the window's module is in none of its places that only you and root "
                "may change (" +
                kFixedPlaces[0][1] + ", " + kFixedPlaces[1][1] + ")"};
}

} // namespace

TWindowModulePath WindowModulePath(const std::string& programPath) {
    if (programPath.empty())
        return FixedModule("the system does not tell the program's own path");
    const std::string folder = FolderPrefixOf(programPath);
    const std::string realFolder = RealPath(folder);
    for (const auto& [fixedFolder, module] : kFixedPlaces)
        if (!realFolder.empty() && realFolder == RealPath(fixedFolder))
            return {module, {}};
    const std::string beside = folder + kModuleFromProgram;
    int error = 0;
    const std::string real = RealPath(beside, &error);
    if (real.empty())
        return FixedModule(beside + ": " + std::strerror(error));
    if (const auto changeable = PathOthersMayChange(real))
        return {{},
                "will not load the window from " + real +
                    ": users other than you and root "
                    "may change " +
                    *changeable};
    return {real, {}};
}
