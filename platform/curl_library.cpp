/*
 * Opens libcurl at run time and hands out a table of the functions a download calls. The table is
 * given out only when every symbol was found and the global initialisation succeeded. A failure is
 * remembered just as a success is, so it is not tried again.
 */
#include "platform/curl_library.h"

#include <dlfcn.h>

namespace {

// The name under which every libcurl since 7.16 is installed.
constexpr const char* kLibraryName = "libcurl.so.4";

// dlsym gives an untyped pointer; the type to cast it to comes from the variable passed in.
template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const TCurlLibrary* Load() {
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    static TCurlLibrary curl{};
    decltype(&curl_global_init) globalInit = nullptr;
    const bool complete = Find(library, "curl_global_init", globalInit) &&
                          Find(library, "curl_easy_init", curl.easy_init) &&
                          Find(library, "curl_easy_setopt", curl.easy_setopt) &&
                          Find(library, "curl_easy_perform", curl.easy_perform) &&
                          Find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                          Find(library, "curl_easy_cleanup", curl.easy_cleanup);
    if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl; // stays loaded until the program ends
}

} // namespace

const TCurlLibrary* CurlLibrary() {
    // Threads that arrive together wait for a single Load, so the global initialisation runs once.
    static const TCurlLibrary* const library = Load();
    return library;
}
