// Stands in for the running program in the test of an upgrade: started from a copy named
// like the program, it says "ready", waits for a line on its input (meanwhile the test
// replaces or removes its file), then checks for updates at the address given as its
// argument and prints what the window would show, or the error.
#include "info/update_check.h"
#include "platform/executable_path.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <string>

using namespace std::chrono_literals;

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);

    TUpdateSite site;
    site.homePageURL = argv[1];
    site.limits.connectTimeout = 2s;
    site.limits.transferTimeout = 3s;
    try {
        const TUpdateCheckResult result = CheckForUpdate(ExecutablePath(), site);
        std::cout << result.installedVersion << '\n'
                  << result.availableVersion << '\n'
                  << (result.newerRelease ? "newer" : "not newer") << '\n';
    } catch (const std::exception& error) {
        std::cout << "error: " << error.what() << '\n';
    }
    return 0;
}
