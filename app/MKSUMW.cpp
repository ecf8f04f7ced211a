// Program entry of Marbleck Sumwick: the terminal mode, or the window.

#include "app/window_main.h"
#include "check/check_mode.h"
#include "check/check_options.h"
#include "platform/executable_path.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

// Loads the window's module, which lies at MKSUMW_WINDOW_MODULE relative to the
// program's folder, both where it is built and where it is installed.
int RunWindow(int argc, char** argv) {
    std::string path = ExecutablePath();
    path = path.substr(0, path.find_last_of('/') + 1) + MKSUMW_WINDOW_MODULE;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
    // The terminal mode runs before anything of the window is loaded: it needs no display.
    if (argc > 1 && StartsCheckMode(argv[1]))
        return RunCheckMode(std::vector<std::string>(argv + 1, argv + argc));
    return RunWindow(argc, argv);
}
