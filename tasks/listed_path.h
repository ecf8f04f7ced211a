#pragma once
// Where a name listed in an MD5 file points: relative names are taken from the folder
// of the MD5 file that lists them, so a list verifies wherever the program runs from.

#include <string>
#include <string_view>

// The absolute folder of the MD5 file at md5Path (bytes), worked out once, before the
// verification starts, so that nothing done meanwhile can move it.
std::string ListFolderOf(const std::string& md5Path);

// The path to open for a listed name: an absolute name unchanged, a relative one joined
// to listFolder.
std::string ResolveListedName(const std::string& listFolder, std::string_view listedName);
