#pragma once
// libcurl, loaded the first time a download needs it. Linked in, it and the two dozen
// libraries it brings would be loaded at every start of the program, which costs about
// as much as loading Qt's widget library, for an update check that few starts make.

#include <curl/curl.h>

struct TCurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
};

// The library, initialised, or nullptr when it cannot be loaded (a download then fails).
const TCurlLibrary* CurlLibrary();
