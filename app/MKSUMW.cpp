// Program entry of Marbleck Sumwick: the terminal mode, or the window.

#include "app/window_main.h"
#include "app/window_module_path.h"
#include "cli/check_mode.h"
#include "cli/check_options.h"
#include "digest/md5/md5_kernel_choice.h"
#include "digest/md5/md5_lane_choice.h"
#include "platform/executable_path.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

int RunWindow(int argc, char** argv) {
    const TWindowModulePath place = WindowModulePath(ExecutablePath());
    if (place.path.empty()) {
        std::fprintf(stderr, "MKSUMW: cannot open the window: %s\n", place.refusal.c_str());
        return 1;
    }
    void* module = ::dlopen(place.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "MKSUMW: cannot load the window: %s\n", ::dlerror());
        return 1;
    }
    auto* windowMain =
        reinterpret_cast<decltype(&MksumwWindowMain)>(::dlsym(module, "MksumwWindowMain"));
    if (windowMain == nullptr) {
        std::fprintf(stderr, "MKSUMW: cannot load the window: %s\n", ::dlerror());
        return 1;
    }
    return windowMain(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // The tuning settings are read now, so that a bad one is told at once in every mode,
    // also where its kernels would not be used (one file at a time, the window).
    ActiveMD5Kernel();
    ActiveMD5Lanes();
    // The terminal mode runs before anything of the window is loaded: it needs no display.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (StartsCheckMode(arguments))
        return RunCheckMode(arguments);
    return RunWindow(argc, argv);
}
