#pragma once
// Whether a file to be run could have been put in place or changed by someone other than
// root and the running user: the file itself and every folder from the root down to it
// must belong to one of the two and be writable by no one else, except a folder whose
// sticky bit keeps others from renaming or removing what they do not own (/tmp).

#include <optional>
#include <string>

// realPath: an absolute path without links, "." or "..". The first of the folders above
// the file, or the file itself, that someone else may change (or that cannot be asked
// about); nothing when there is none.
std::optional<std::string> PathOthersMayChange(const std::string& realPath);
